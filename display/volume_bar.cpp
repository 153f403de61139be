// SPDX-License-Identifier: GPL-3.0-or-later
// The volume bar beside the buttons: a slider over one line of the system mixer, with the line's
// name and a knob at its level, and the locked lines held at their levels.
#include "display/volume_bar.h"

#include "audio/mixer.h"
#include "display/focus_mark.h"
#include "display/volume_bar_picture.h"
#include "platform/window_host.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

constexpr std::uint16_t kNoLine = 65535;

// A single-channel line shows its only channel, a stereo line the mean of both.
int MeanLevel(const TMixerLevels& levels) {
    return levels.Right == -1 ? levels.Left : (levels.Left + levels.Right) / 2;
}

// Level -1 (a line without a volume control) gives position 1, as level 0 does.
std::uint8_t KnobPosition(int level) {
    return std::uint8_t(level * 50 / 65535 + 1);
}

// A line locked twice is held at the level of its last lock alone: holding it at both would
// make each pass write twice and raise another change event, for ever.
bool LockedAgainLater(std::span<const TVolumeBar::TMixerLock> locks, std::size_t count,
                      std::size_t i) {
    for (std::size_t later = i + 1; later < count; ++later)
        if (locks[later].MenuIndex == locks[i].MenuIndex)
            return true;
    return false;
}

} // namespace

void TVolumeBar::DrawVolumeBar(std::uint8_t P) {
    DrawVolumeBarPicture(volume_, colors_, LineCaption(), P);
}

std::optional<std::string_view> TVolumeBar::LineCaption() const {
    if (VolumeLine_ == kNoLine)
        return std::nullopt;
    return VolumeLine_ < VolumeMenuItems_.size() && VolumeMenuItems_[VolumeLine_]
               ? std::string_view(VolumeMenuItems_[VolumeLine_]->Caption)
               : std::string_view();
}

int TVolumeBar::ShownLevel() const {
    if (VolumeLine_ == kNoLine)
        return 0;
    return std::max(MeanLevel(mixer_.ReadLevels(MixerDestination_, VolumeLine_ - 1)), 0);
}

int TVolumeBar::VolumePercent() const {
    return (ShownLevel() * 100 + 32767) / 65535;
}

void TVolumeBar::SetVolumePercent(int percent) {
    if (!MixerPresent_ || VolumeLine_ == kNoLine)
        return;
    const int level = std::clamp(percent, 0, 100) * 65535 / 100;
    VolumeBusy_ = true;
    DrawVolumeBar(KnobPosition(level));
    mixer_.WriteLevels(MixerDestination_, VolumeLine_ - 1, level, level, 0);
    VolumeBusy_ = false;
}

void TVolumeBar::SetFocused(bool focused) {
    Focused_ = focused;
    DrawFocusMarkUnder();
}

void TVolumeBar::DrawFocusMarkUnder() {
    // The row under the bar's border, which the picture leaves alone.
    DrawFocusMark(volume_, 1, 58, 13, Focused_, colors_.Volumetext, colors_.Background);
}

void TVolumeBar::volumePaint() {
    if (VolumeBusy_)
        return;
    DrawVolumeBar(KnobPosition(ShownLevel()));
    DrawFocusMarkUnder();
}

void TVolumeBar::volumeclick(const TMenuItem& item) {
    if (!MixerPresent_)
        return;
    // The item's slot, not its place in the menu: without a "MASTER" item the two differ by one,
    // and the slot is what names the line.
    std::uint16_t slot = 0;
    while (slot < VolumeMenuItems_.size() && VolumeMenuItems_[slot] != &item)
        ++slot;
    if (slot == VolumeMenuItems_.size())
        return;
    VolumeBusy_ = true;
    VolumeLine_ = slot;
    const TMixerLevels levels = mixer_.ReadLevels(MixerDestination_, VolumeLine_ - 1);
    DrawVolumeBar(KnobPosition(MeanLevel(levels)));
    VolumeBusy_ = false;
}

void TVolumeBar::volumeMouseDown(TMouseButton button, int, int) {
    // A mixer with no line to show has nothing to drag or choose.
    if (!MixerPresent_ || VolumeLine_ == kNoLine)
        return;
    if (button == TMouseButton::mbLeft) {
        VolumeDragging_ = true;
    } else if (button == TMouseButton::mbRight) {
        const TPoint at = host_.CursorPos();
        host_.PopupMenu(PopupMenu2_, at.X, at.Y);
    }
}

void TVolumeBar::volumeMouseUp(TMouseButton button, int, int) {
    if (button == TMouseButton::mbLeft)
        VolumeDragging_ = false;
}

void TVolumeBar::volumeMouseMove(TMouseButton, int X, int) {
    if (!VolumeDragging_ || X <= 3 || X >= 55)
        return;
    VolumeBusy_ = true;
    DrawVolumeBar(std::uint8_t(X - 3));
    const int level = std::uint16_t((X - 4) * 65535 / 50);
    mixer_.WriteLevels(MixerDestination_, VolumeLine_ - 1, level, level, 0);
    VolumeBusy_ = false;
}

void TVolumeBar::MixerControlChange() {
    Mixer& mixer = mixer_;
    const std::size_t count = std::min<std::size_t>(MixerLockCount_, MixerLockList_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TMixerLock& lock = MixerLockList_[i];
        if (LockedAgainLater(MixerLockList_, count, i))
            continue;
        const int line = lock.MenuIndex - 1;
        const TMixerLevels now = mixer.ReadLevels(MixerDestination_, line);
        if (lock.Level != now.Left || (now.Right != -1 && lock.Level != now.Right))
            mixer.WriteLevels(MixerDestination_, line, lock.Level, lock.Level, now.Mute);
    }
    volumePaint();
}

void TVolumeBar::BuildVolumeMenu() {
    Mixer& mixer = mixer_;
    if (mixer.DeviceCount() == 0) {
        MixerPresent_ = false;
        return;
    }
    VolumeBusy_ = true;
    auto addItem = [this](std::size_t slot, std::string caption) {
        TMenuItem& item = PopupMenu2_.Add(std::move(caption));
        item.OnClick = [this, &item] { volumeclick(item); };
        VolumeMenuItems_[slot] = &item;
    };

    for (int d = 0; d < mixer.DestinationCount(); ++d) {
        if (mixer.DestinationName(d) == "Volume Control") {
            MixerDestination_ = std::uint16_t(d);
            addItem(0, "MASTER");
            break;
        }
    }
    MixerPresent_ = true;

    // Lines beyond the 20 slots are not listed.
    const int lines =
        std::min<int>(mixer.LineCount(MixerDestination_), VolumeMenuItems_.size() - 1);
    for (int line = 0; line < lines; ++line) {
        std::string caption = mixer.LineName(MixerDestination_, line);
        if (caption.size() > 10)
            caption = mixer.LineShortName(MixerDestination_, line);
        addItem(std::size_t(line) + 1, std::move(caption));
    }

    // Without a "Volume Control" slot 0 stays empty. The bar starts on the first line the menu
    // lists that has a volume, else on the first line listed, so that it never shows a line the
    // menu does not offer.
    const auto firstSlot = [&](bool withVolume) {
        for (std::size_t slot = 0; slot < VolumeMenuItems_.size(); ++slot) {
            if (VolumeMenuItems_[slot] &&
                (!withVolume || mixer.ReadLevels(MixerDestination_, int(slot) - 1).Left != -1))
                return std::uint16_t(slot);
        }
        return std::uint16_t(65535);
    };
    VolumeLine_ = firstSlot(true);
    if (VolumeLine_ == 65535)
        VolumeLine_ = firstSlot(false);
    VolumeBusy_ = false;
    mixer.SetChangeHandler([this] { MixerControlChange(); });
}

bool TVolumeBar::AddMixerLock(std::string_view name, std::int32_t level) {
    std::uint8_t slot = 0;
    while (slot < VolumeMenuItems_.size() &&
           !(VolumeMenuItems_[slot] && VolumeMenuItems_[slot]->Caption == name))
        ++slot;
    if (slot == VolumeMenuItems_.size())
        return false;
    if (MixerLockCount_ >= MixerLockList_.size())
        return false;
    MixerLockList_[MixerLockCount_++] = {slot, std::uint16_t(std::uint32_t(level) * 4369u),
                                         std::string(name.substr(0, 20))};
    return true;
}
