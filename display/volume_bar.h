// SPDX-License-Identifier: GPL-3.0-or-later
// The volume bar beside the buttons: a slider over one line of the system mixer, with the line's
// name and a knob at its level, the volume menu that chooses the line, and the locked lines held
// at their levels.
#pragma once

#include "graphics/canvas.h"
#include "platform/mouse.h"
#include "platform/popup_menu.h"
#include "settings/settings_model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Mixer;
class WindowHost;

class TVolumeBar {
public:
    TVolumeBar(const TColors& colors, Mixer& mixer, WindowHost& host)
        : colors_(colors), mixer_(mixer), host_(host) {}
    TVolumeBar(const TVolumeBar&) = delete;
    TVolumeBar& operator=(const TVolumeBar&) = delete;

    // Start-up's first step: the volume menu built from the system mixer, whose change event
    // then reaches MixerControlChange.
    void BuildVolumeMenu();
    // Locks the line of the first volume-menu item captioned `name` at `level` (0 to 15, times
    // 4369 on both channels). False when no item has that caption or the list is full.
    bool AddMixerLock(std::string_view name, std::int32_t level);
    // A settings load starts the list afresh.
    void ClearMixerLocks() { MixerLockCount_ = 0; }
    bool MixerLocksFull() const { return MixerLockCount_ >= MixerLockList_.size(); }
    void DrawVolumeBar(std::uint8_t P); // P: knob position 1..51
    void volumePaint();
    void volumeclick(const TMenuItem& item);
    // X and Y in bar pixels; the move ignores the button and Y.
    void volumeMouseDown(TMouseButton button, int X, int Y);
    void volumeMouseMove(TMouseButton button, int X, int Y);
    void volumeMouseUp(TMouseButton button, int X, int Y);
    void MixerControlChange();

    // The line the bar shows, as its caption (empty for a line without a menu item), none
    // without a mixer line; and its level, 0 to 100.
    std::optional<std::string_view> LineCaption() const;
    int VolumePercent() const;
    // Sets the line to `percent` (0 to 100) on both channels, unmuted, and moves the knob, as a
    // drag does.
    void SetVolumePercent(int percent);
    // The keyboard's focus, marked under the bar.
    void SetFocused(bool focused);
    bool Focused() const { return Focused_; }

    struct TMixerLock {
        std::uint8_t MenuIndex = 0; // slot in VolumeMenuItems
        std::uint16_t Level = 0;    // both channels, 0..65535
        std::string LineName;       // as written in "MixerLock", at most 20 characters
    };

    TPopupMenu& PopupMenu2() { return PopupMenu2_; } // the volume menu
    const TPopupMenu& PopupMenu2() const { return PopupMenu2_; }
    // Slot 0 the "MASTER" item, slot k source line k-1 of MixerDestination; null when empty.
    const std::array<TMenuItem*, 21>& VolumeMenuItems() const { return VolumeMenuItems_; }
    bool MixerPresent() const { return MixerPresent_; }
    std::uint16_t MixerDestination() const { return MixerDestination_; }
    std::uint16_t VolumeLine() const { return VolumeLine_; }
    bool VolumeBusy() const { return VolumeBusy_; }
    const std::array<TMixerLock, 31>& MixerLockList() const { return MixerLockList_; }
    std::uint8_t MixerLockCount() const { return MixerLockCount_; }

    // The bar's surface, 65 x 15 at 98, 58 in the panel.
    Canvas& Surface() { return volume_; }
    const Canvas& Surface() const { return volume_; }

private:
    // The line's level as the knob shows it, 0 to 65535.
    int ShownLevel() const;
    void DrawFocusMarkUnder();

    const TColors& colors_;
    Mixer& mixer_;
    WindowHost& host_;
    Canvas volume_{65, 15};

    TPopupMenu PopupMenu2_;
    std::array<TMenuItem*, 21> VolumeMenuItems_{};
    bool MixerPresent_ = false;
    std::uint16_t MixerDestination_ = 0;
    std::uint16_t VolumeLine_ = 65535; // the slot the bar shows and sets; 65535 for none
    bool VolumeBusy_ = false;          // the program is drawing the bar itself; paints are ignored
    bool VolumeDragging_ = false;      // the left button went down on the bar
    bool Focused_ = false;             // the keyboard's focus is on the bar
    std::array<TMixerLock, 31> MixerLockList_{};
    std::uint8_t MixerLockCount_ = 0;
};
