// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/alsa_mixer.h"

#include "audio/alsa_errors.h"
#include "audio/line_short_name.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cmath>
#include <utility>
#include <vector>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

namespace {

constexpr int MaxLevel = 65535;
constexpr std::size_t NameLimit = 64;

// What the mixer keeps of one playback element; refreshed when the element's info changes.
struct Line {
    snd_mixer_elem_t* Elem = nullptr; // null once the element has gone
    std::string Name;
    std::string ShortName;
    bool HasVolume = false;
    bool HasSwitch = false;
    bool Mono = false;
    long Min = 0; // raw volume range
    long Max = 0;
};

void ReadCapabilities(Line& line) {
    line.HasVolume = snd_mixer_selem_has_playback_volume(line.Elem);
    line.HasSwitch = snd_mixer_selem_has_playback_switch(line.Elem);
    line.Mono = snd_mixer_selem_is_playback_mono(line.Elem);
    if (!line.HasVolume ||
        snd_mixer_selem_get_playback_volume_range(line.Elem, &line.Min, &line.Max) < 0) {
        line.HasVolume = false;
    }
}

Line Describe(snd_mixer_elem_t* elem) {
    Line line;
    line.Elem = elem;
    const std::string name = snd_mixer_selem_get_name(elem);
    const unsigned index = snd_mixer_selem_get_index(elem);
    line.Name = MixerLineName(name, index, NameLimit);
    line.ShortName = LineShortName(line.Name);
    ReadCapabilities(line);
    return line;
}

} // namespace

struct AlsaMixer::State {
    snd_mixer_t* Handle = nullptr; // null when no mixer could be opened
    Line Master;                   // Elem is null when there is no "Master" element
    std::vector<Line> Lines;
    std::vector<std::unique_ptr<QSocketNotifier>> Notifiers;
    std::function<void()> OnChange;
    bool Changed = false;      // set by element events while pending events are handled
    bool WriteChanged = false; // a write changed something; its event is on its way
    bool Lost = false;         // the mixer went away after it had opened
    QObject Context;           // ends queued calls when the mixer goes

    ~State() {
        Notifiers.clear();
        if (Handle) {
            snd_mixer_close(Handle);
        }
    }

    bool Open(const char* device) {
        RouteAlsaErrorsToDebugOutput();
        if (snd_mixer_open(&Handle, 0) < 0) {
            Handle = nullptr;
            return false;
        }
        // Every element, present or added later, reports its events to this state.
        snd_mixer_set_callback(Handle, MixerEvent);
        snd_mixer_set_callback_private(Handle, this);
        if (snd_mixer_attach(Handle, device) < 0 ||
            snd_mixer_selem_register(Handle, nullptr, nullptr) < 0 || snd_mixer_load(Handle) < 0) {
            return false;
        }
        for (auto* elem = snd_mixer_first_elem(Handle); elem; elem = snd_mixer_elem_next(elem)) {
            if (!snd_mixer_selem_has_playback_volume(elem) &&
                !snd_mixer_selem_has_playback_switch(elem)) {
                continue;
            }
            Line line = Describe(elem);
            const bool master = std::string_view(snd_mixer_selem_get_name(elem)) == "Master" &&
                                snd_mixer_selem_get_index(elem) == 0;
            if (master) {
                Master = line;
            } else {
                Lines.push_back(line);
            }
        }
        Watch();
        return true;
    }

    void Watch() {
        const int count = snd_mixer_poll_descriptors_count(Handle);
        std::vector<pollfd> fds(std::max(count, 0));
        const int filled = snd_mixer_poll_descriptors(Handle, fds.data(), fds.size());
        for (int i = 0; i < filled; ++i) {
            if (fds[i].events & POLLIN) {
                auto notifier = std::make_unique<QSocketNotifier>(fds[i].fd, QSocketNotifier::Read);
                QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                                 [this] { HandleEvents(); });
                Notifiers.push_back(std::move(notifier));
            }
        }
    }

    // Raises the change event from the event loop, together with whatever the mixer reports by
    // then, so that a change echoed by the driver still raises one event.
    void RaiseChangeLater() {
        if (!WriteChanged) {
            WriteChanged = true;
            QTimer::singleShot(0, &Context, [this] { HandleEvents(); });
        }
    }

    void HandleEvents() {
        Changed = std::exchange(WriteChanged, false);
        if (snd_mixer_handle_events(Handle) < 0) {
            // The mixer is gone (device unplugged, sound server ended); its descriptor would
            // otherwise wake the event loop for ever.
            for (auto& notifier : Notifiers) {
                notifier->setEnabled(false);
            }
            Lost = true;
        }
        if (Changed && OnChange) {
            auto handler = OnChange; // the handler may replace itself
            handler();
        }
    }

    Line* Find(int destination, int line) {
        if (!Handle || destination != 0) {
            return nullptr;
        }
        if (line == MixerMasterLine) {
            return &Master;
        }
        return line >= 0 && line < int(Lines.size()) ? &Lines[line] : nullptr;
    }

    Line* FindElem(snd_mixer_elem_t* elem) {
        if (Master.Elem == elem) {
            return &Master;
        }
        auto it = std::find_if(Lines.begin(), Lines.end(),
                               [elem](const Line& line) { return line.Elem == elem; });
        return it == Lines.end() ? nullptr : &*it;
    }

    static int MixerEvent(snd_mixer_t* handle, unsigned mask, snd_mixer_elem_t* elem) {
        if (mask & SND_CTL_EVENT_MASK_ADD) {
            snd_mixer_elem_set_callback(elem, ElementEvent);
            snd_mixer_elem_set_callback_private(elem, snd_mixer_get_callback_private(handle));
        }
        return 0;
    }

    static int ElementEvent(snd_mixer_elem_t* elem, unsigned mask) {
        auto& state = *static_cast<State*>(snd_mixer_elem_get_callback_private(elem));
        Line* line = state.FindElem(elem);
        if (mask == SND_CTL_EVENT_MASK_REMOVE) {
            if (line) {
                line->Elem = nullptr; // ALSA frees the element after this call
            }
        } else if ((mask & SND_CTL_EVENT_MASK_INFO) && line) {
            ReadCapabilities(*line);
        }
        state.Changed = true;
        return 0;
    }
};

AlsaMixer::AlsaMixer(const char* device) : device_(device), state_(std::make_unique<State>()) {
    if (!state_->Open(device)) {
        state_ = std::make_unique<State>();
    }
}

AlsaMixer::~AlsaMixer() = default;

int AlsaMixer::DeviceCount() const {
    return state_->Handle ? 1 : 0;
}

int AlsaMixer::DestinationCount() const {
    return state_->Handle ? 1 : 0;
}

// Only a mixer with a "Master" element has a master line to offer; without one the destination
// has another name, so that no "MASTER" item stands for a line that does nothing.
std::string AlsaMixer::DestinationName(int destination) const {
    if (!state_->Handle || destination != 0) {
        return "";
    }
    return state_->Master.Elem ? "Volume Control" : "Playback";
}

int AlsaMixer::LineCount(int destination) const {
    return state_->Handle && destination == 0 ? int(state_->Lines.size()) : 0;
}

std::string AlsaMixer::LineName(int destination, int line) const {
    const Line* found = state_->Find(destination, line);
    return found && found->Elem ? found->Name : "";
}

std::string AlsaMixer::LineShortName(int destination, int line) const {
    const Line* found = state_->Find(destination, line);
    return found && found->Elem ? found->ShortName : "";
}

TMixerLevels AlsaMixer::ReadLevels(int destination, int line) {
    TMixerLevels levels{-1, -1, -1};
    const Line* found = state_->Find(destination, line);
    if (!found || !found->Elem) {
        return levels;
    }
    long raw = 0;
    if (found->HasVolume &&
        snd_mixer_selem_get_playback_volume(found->Elem, SND_MIXER_SCHN_FRONT_LEFT, &raw) >= 0) {
        levels.Left = RawToLevel(raw, found->Min, found->Max);
        if (!found->Mono && snd_mixer_selem_get_playback_volume(
                                found->Elem, SND_MIXER_SCHN_FRONT_RIGHT, &raw) >= 0) {
            levels.Right = RawToLevel(raw, found->Min, found->Max);
        }
    }
    int on = 0;
    if (found->HasSwitch &&
        snd_mixer_selem_get_playback_switch(found->Elem, SND_MIXER_SCHN_FRONT_LEFT, &on) >= 0) {
        levels.Mute = on ? 0 : 1;
    }
    return levels;
}

void AlsaMixer::WriteLevels(int destination, int line, int left, int right, int mute) {
    const Line* found = state_->Find(destination, line);
    if (!found || !found->Elem) {
        return;
    }
    // Whether anything changes is decided against the levels last reported, since a sound
    // server may not echo a client's own change back to it.
    bool changed = false;
    if (found->HasVolume) {
        const long rawLeft = LevelToRaw(left, found->Min, found->Max);
        const long rawRight = found->Mono ? rawLeft : LevelToRaw(right, found->Min, found->Max);
        long nowLeft = rawLeft;
        long nowRight = rawRight;
        snd_mixer_selem_get_playback_volume(found->Elem, SND_MIXER_SCHN_FRONT_LEFT, &nowLeft);
        if (!found->Mono) {
            snd_mixer_selem_get_playback_volume(found->Elem, SND_MIXER_SCHN_FRONT_RIGHT, &nowRight);
        }
        changed = nowLeft != rawLeft || nowRight != rawRight;
        if (rawLeft == rawRight) {
            snd_mixer_selem_set_playback_volume_all(found->Elem, rawLeft);
        } else {
            snd_mixer_selem_set_playback_volume(found->Elem, SND_MIXER_SCHN_FRONT_LEFT, rawLeft);
            snd_mixer_selem_set_playback_volume(found->Elem, SND_MIXER_SCHN_FRONT_RIGHT, rawRight);
        }
    }
    if (found->HasSwitch && mute >= 0) {
        const int on = mute ? 0 : 1;
        int now = on;
        snd_mixer_selem_get_playback_switch(found->Elem, SND_MIXER_SCHN_FRONT_LEFT, &now);
        changed = changed || now != on;
        snd_mixer_selem_set_playback_switch_all(found->Elem, on);
    }
    if (changed) {
        state_->RaiseChangeLater();
    }
}

void AlsaMixer::SetChangeHandler(std::function<void()> handler) {
    state_->OnChange = std::move(handler);
}

void AlsaMixer::Reconnect() {
    if (!state_->Lost) {
        return;
    }
    auto reopened = std::make_unique<State>();
    if (!reopened->Open(device_.c_str())) {
        return;
    }
    reopened->OnChange = std::move(state_->OnChange);
    state_ = std::move(reopened);
    state_->RaiseChangeLater(); // the levels are those of the mixer that came back
}

int RawToLevel(long raw, long min, long max) {
    if (max <= min) {
        return 0;
    }
    const long double steps = (long double)std::clamp(raw, min, max) - min;
    return int(std::llround(steps * MaxLevel / ((long double)max - min)));
}

long LevelToRaw(int level, long min, long max) {
    if (max <= min) {
        return min;
    }
    const long double steps = std::clamp(level, 0, MaxLevel);
    return long(min + std::llround(steps * ((long double)max - min) / MaxLevel));
}

std::string MixerLineName(const std::string& element, unsigned index, std::size_t limit) {
    std::string name = index ? element + " " + std::to_string(index) : element;
    if (name.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut; // never leave half a UTF-8 character
        }
        name.resize(cut);
    }
    return name;
}
