// The volume menu, built once at start-up from the system mixer, and the locked lines read
// against it.
#include "app/clock.h"
#include "audio/mixer.h"

#include <algorithm>

void TClock::BuildVolumeMenu() {
    Mixer& mixer = services_.AudioMixer;
    if (mixer.DeviceCount() == 0) {
        MixerPresent = false;
        return;
    }
    VolumeBusy = true;
    auto addItem = [this](std::size_t slot, std::string caption) {
        TMenuItem& item = PopupMenu2.Add(std::move(caption));
        item.OnClick = [this, &item] { volumeclick(item); };
        VolumeMenuItems[slot] = &item;
    };

    for (int d = 0; d < mixer.DestinationCount(); ++d) {
        if (mixer.DestinationName(d) == "Volume Control") {
            MixerDestination = std::uint16_t(d);
            addItem(0, "MASTER");
            break;
        }
    }
    MixerPresent = true;

    // Lines beyond the 20 slots are not listed.
    const int lines = std::min<int>(mixer.LineCount(MixerDestination), VolumeMenuItems.size() - 1);
    for (int line = 0; line < lines; ++line) {
        std::string caption = mixer.LineName(MixerDestination, line);
        if (caption.size() > 10)
            caption = mixer.LineShortName(MixerDestination, line);
        addItem(std::size_t(line) + 1, std::move(caption));
    }

    // Without a "Volume Control" slot 0 stays empty. The bar starts on the first line the menu
    // lists that has a volume, else on the first line listed, so that it never shows a line the
    // menu does not offer.
    const auto firstSlot = [&](bool withVolume) {
        for (std::size_t slot = 0; slot < VolumeMenuItems.size(); ++slot) {
            if (VolumeMenuItems[slot] &&
                (!withVolume || mixer.ReadLevels(MixerDestination, int(slot) - 1).Left != -1))
                return std::uint16_t(slot);
        }
        return std::uint16_t(65535);
    };
    VolumeLine = firstSlot(true);
    if (VolumeLine == 65535)
        VolumeLine = firstSlot(false);
    VolumeBusy = false;
    mixer.SetChangeHandler([this] { MixerControlChange(); });
}

bool TClock::AddMixerLock(std::string_view name, std::int32_t level) {
    std::uint8_t slot = 0;
    while (slot < VolumeMenuItems.size() &&
           !(VolumeMenuItems[slot] && VolumeMenuItems[slot]->Caption == name))
        ++slot;
    if (slot == VolumeMenuItems.size())
        return false;
    if (MixerLockCount >= MixerLockList.size())
        return false;
    MixerLockList[MixerLockCount++] = {slot, std::uint16_t(std::uint32_t(level) * 4369u),
                                       std::string(name.substr(0, 20))};
    return true;
}
