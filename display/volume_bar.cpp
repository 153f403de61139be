// The volume bar beside the buttons: a slider over one line of the system mixer, with the line's
// name and a knob at its level, and the locked lines held at their levels.
#include "app/clock.h"
#include "audio/mixer.h"
#include "platform/window_host.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::uint16_t kNoLine = 65535;

// A single-channel line shows its only channel, a stereo line the mean of both.
int ShownLevel(const TMixerLevels& levels) {
    return levels.Right == -1 ? levels.Left : (levels.Left + levels.Right) / 2;
}

// Level -1 (a line without a volume control) gives position 1, as level 0 does.
std::uint8_t KnobPosition(int level) {
    return std::uint8_t(level * 50 / 65535 + 1);
}

// A line locked twice is held at the level of its last lock alone: holding it at both would
// make each pass write twice and raise another change event, for ever.
bool LockedAgainLater(std::span<const TClock::TMixerLock> locks, std::size_t count, std::size_t i) {
    for (std::size_t later = i + 1; later < count; ++later)
        if (locks[later].MenuIndex == locks[i].MenuIndex)
            return true;
    return false;
}

} // namespace

void TClock::DrawVolumeBar(std::uint8_t P) {
    volume.Pen = {Colors.Volumeborder, 1};
    volume.Brush = Colors.Background;
    volume.RoundRect(0, 0, 60, 12, 2, 59);

    volume.Font.Name = "Small Font";
    volume.Font.Size = 6;
    volume.Font.Color = Colors.Volumetext;
    if (VolumeLine == kNoLine) {
        volume.TextOut(13, 1, "No Mixer");
        return;
    }
    if (VolumeLine < VolumeMenuItems.size() && VolumeMenuItems[VolumeLine])
        volume.TextOut(5, 1, VolumeMenuItems[VolumeLine]->Caption);

    volume.Brush = Colors.Volume;
    volume.Pen.Color = Colors.Volume;
    volume.FillRect(P + 1, 2, P + 7, 9);
    volume.Polyline({{P + 2, 1}, {P + 6, 1}});
    volume.Polyline({{P + 2, 9}, {P + 6, 9}});
}

void TClock::volumePaint() {
    if (VolumeBusy)
        return;
    int level = 0;
    if (VolumeLine != kNoLine)
        level = ShownLevel(services_.AudioMixer.ReadLevels(MixerDestination, VolumeLine - 1));
    DrawVolumeBar(KnobPosition(level));
}

void TClock::volumeclick(const TMenuItem& item) {
    if (!MixerPresent)
        return;
    // The item's slot, not its place in the menu: without a "MASTER" item the two differ by one,
    // and the slot is what names the line.
    std::uint16_t slot = 0;
    while (slot < VolumeMenuItems.size() && VolumeMenuItems[slot] != &item)
        ++slot;
    if (slot == VolumeMenuItems.size())
        return;
    VolumeBusy = true;
    VolumeLine = slot;
    const TMixerLevels levels = services_.AudioMixer.ReadLevels(MixerDestination, VolumeLine - 1);
    DrawVolumeBar(KnobPosition(ShownLevel(levels)));
    VolumeBusy = false;
}

void TClock::volumeMouseDown(TMouseButton button, int, int) {
    // A mixer with no line to show has nothing to drag or choose.
    if (!MixerPresent || VolumeLine == kNoLine)
        return;
    if (button == TMouseButton::mbLeft) {
        VolumeDragging = true;
    } else if (button == TMouseButton::mbRight) {
        const TPoint at = services_.Host.CursorPos();
        services_.Host.PopupMenu(PopupMenu2, at.X, at.Y);
    }
}

void TClock::volumeMouseUp(TMouseButton button, int, int) {
    if (button == TMouseButton::mbLeft)
        VolumeDragging = false;
}

void TClock::volumeMouseMove(TMouseButton, int X, int) {
    UnhoverButton();
    if (!VolumeDragging || X <= 3 || X >= 55)
        return;
    VolumeBusy = true;
    DrawVolumeBar(std::uint8_t(X - 3));
    const int level = std::uint16_t((X - 4) * 65535 / 50);
    services_.AudioMixer.WriteLevels(MixerDestination, VolumeLine - 1, level, level, 0);
    VolumeBusy = false;
}

void TClock::MixerControlChange() {
    Mixer& mixer = services_.AudioMixer;
    const std::size_t count = std::min<std::size_t>(MixerLockCount, MixerLockList.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TMixerLock& lock = MixerLockList[i];
        if (LockedAgainLater(MixerLockList, count, i))
            continue;
        const int line = lock.MenuIndex - 1;
        const TMixerLevels now = mixer.ReadLevels(MixerDestination, line);
        if (lock.Level != now.Left || (now.Right != -1 && lock.Level != now.Right))
            mixer.WriteLevels(MixerDestination, line, lock.Level, lock.Level, now.Mute);
    }
    volumePaint();
}
