// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory mixer for tests. The test sets up devices, destinations and lines; every read and
// write is recorded; change events are queued as the real mixer raises them (by a write that
// changes something, or by Change() for an outside program) and reach the handler only when the
// test calls DeliverChanges(), as the event loop would deliver them.
#pragma once

#include "audio/mixer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class FakeMixer final : public Mixer {
public:
    struct Line {
        std::string Name;
        std::string ShortName;
        int Left = 0;  // -1: no volume control
        int Right = 0; // -1: a single channel
        int Mute = 0;  // -1: no mute switch
    };
    struct Destination {
        std::string Name;
        Line Master;
        std::vector<Line> Lines;
    };

    int Devices = 1;
    std::vector<Destination> Destinations;
    // "read D L" and "write D L left right mute", in call order, with the arguments as passed.
    std::vector<std::string> Calls;

    // A mixer with "Volume Control" as destination 0, its master at `master` on both channels,
    // and the given source lines.
    static FakeMixer WithVolumeControl(int master, std::vector<Line> lines = {}) {
        FakeMixer mixer;
        mixer.Destinations = {{"Volume Control", {"Master", "Master", master, master, 0}, lines}};
        return mixer;
    }

    // Queues a change made by another program.
    void Change() { ++pending_; }

    // Delivers queued events one at a time, including those that writes made by the handler
    // queue, stopping after `limit`; returns how many were delivered.
    int DeliverChanges(int limit = 100) {
        int delivered = 0;
        while (pending_ > 0 && delivered < limit) {
            --pending_;
            ++delivered;
            if (handler_) {
                handler_();
            }
        }
        return delivered;
    }
    int PendingChanges() const { return pending_; }

    int Count(const std::string& kind) const {
        return int(std::count_if(Calls.begin(), Calls.end(), [&](const std::string& call) {
            return call.starts_with(kind + " ");
        }));
    }

    int DeviceCount() const override { return Devices; }
    int DestinationCount() const override { return Devices ? int(Destinations.size()) : 0; }
    std::string DestinationName(int destination) const override {
        const Destination* d = FindDestination(destination);
        return d ? d->Name : "";
    }
    int LineCount(int destination) const override {
        const Destination* d = FindDestination(destination);
        return d ? int(d->Lines.size()) : 0;
    }
    std::string LineName(int destination, int line) const override {
        const Line* l = FindLine(destination, line);
        return l ? l->Name : "";
    }
    std::string LineShortName(int destination, int line) const override {
        const Line* l = FindLine(destination, line);
        return l ? l->ShortName : "";
    }

    TMixerLevels ReadLevels(int destination, int line) override {
        Calls.push_back("read " + std::to_string(destination) + " " + std::to_string(line));
        const Line* l = FindLine(destination, line);
        return l ? TMixerLevels{l->Left, l->Right, l->Mute} : TMixerLevels{-1, -1, -1};
    }

    void WriteLevels(int destination, int line, int left, int right, int mute) override {
        Calls.push_back("write " + std::to_string(destination) + " " + std::to_string(line) + " " +
                        std::to_string(left) + " " + std::to_string(right) + " " +
                        std::to_string(mute));
        Line* l = FindLine(destination, line);
        if (!l) {
            return;
        }
        const Line before = *l;
        if (l->Left >= 0) {
            l->Left = std::clamp(left, 0, 65535);
            if (l->Right >= 0) {
                l->Right = std::clamp(right, 0, 65535);
            }
        }
        if (l->Mute >= 0 && mute >= 0) {
            l->Mute = mute ? 1 : 0;
        }
        if (l->Left != before.Left || l->Right != before.Right || l->Mute != before.Mute) {
            ++pending_;
        }
    }

    void SetChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    static auto* FindIn(auto& destinations, int destination, int line) {
        decltype(&destinations[0].Master) found = nullptr;
        if (destination >= 0 && destination < int(destinations.size())) {
            auto& d = destinations[destination];
            if (line == MixerMasterLine) {
                found = &d.Master;
            } else if (line >= 0 && line < int(d.Lines.size())) {
                found = &d.Lines[line];
            }
        }
        return found;
    }
    const Destination* FindDestination(int destination) const {
        return Devices && destination >= 0 && destination < int(Destinations.size())
                   ? &Destinations[destination]
                   : nullptr;
    }
    const Line* FindLine(int destination, int line) const {
        return Devices ? FindIn(Destinations, destination, line) : nullptr;
    }
    Line* FindLine(int destination, int line) {
        return Devices ? FindIn(Destinations, destination, line) : nullptr;
    }

    std::function<void()> handler_;
    int pending_ = 0;
};
