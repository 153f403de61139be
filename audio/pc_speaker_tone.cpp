// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/tone_service.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/input.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The sysfs capability file lists the device's sound events as hex words, lowest word last.
bool CanSoundTones(const fs::path& sysEntry) {
    // A file that cannot be read leaves `last` empty, which counts as no tone support.
    std::ifstream file(sysEntry / "device" / "capabilities" / "snd");
    std::string word;
    std::string last;
    while (file >> word)
        last = word;
    // At most 16 hex digits fit in 64 bits, so stoull below cannot throw.
    if (last.empty() || last.size() > 16 ||
        last.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // SND_TONE is bit 2: "6" has it set, "3" has not.
    return (std::stoull(last, nullptr, 16) >> SND_TONE) & 1;
}

class PcSpeakerTone final : public ToneService {
public:
    explicit PcSpeakerTone(int fd) : fd_(fd) {}
    ~PcSpeakerTone() override { close(fd_); }
    // The object owns the descriptor; a copy would close it a second time.
    PcSpeakerTone(const PcSpeakerTone&) = delete;
    PcSpeakerTone& operator=(const PcSpeakerTone&) = delete;

    void Tone(std::uint16_t frequency, std::int32_t duration) override {
        if (duration <= 0)
            return;
        // True only when the device took the tone. The sleep follows either way, so rests and
        // failed writes last their full length.
        const bool sounding = frequency >= 20 && frequency <= 5000 && Send(frequency);
        std::this_thread::sleep_for(std::chrono::milliseconds(duration));
        // The device goes on sounding until it is sent the value 0.
        if (sounding)
            Send(0);
    }

private:
    bool Send(int frequency) {
        input_event event{};
        event.type = EV_SND;
        event.code = SND_TONE;
        event.value = frequency;
        // A short write counts as a failure too.
        return write(fd_, &event, sizeof event) == ssize_t(sizeof event);
    }

    int fd_;
};

} // namespace

std::unique_ptr<ToneService> OpenPcSpeakerTone(const std::string& sysInputDir,
                                               const std::string& devInputDir) {
    // With an error code, a folder that cannot be listed ends the search instead of throwing.
    std::error_code error;
    for (fs::directory_iterator it(sysInputDir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("event") || !CanSoundTones(it->path()))
            continue;
        // The entry has the same name in both folders, such as "event3".
        const int fd =
            open((fs::path(devInputDir) / name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // A device that cannot be opened is passed over and the search goes on.
        if (fd >= 0)
            return std::make_unique<PcSpeakerTone>(fd);
    }
    return nullptr;
}
