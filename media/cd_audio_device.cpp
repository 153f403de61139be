#include "media/cd_audio_device.h"

#include "media/media_time.h"

namespace {

std::uint32_t Milliseconds(std::int32_t frames) {
    return std::uint32_t(std::int64_t(frames) * 1000 / CdFramesPerSecond);
}

class CdAudioDevice final : public MediaDevice {
public:
    explicit CdAudioDevice(std::shared_ptr<CdSource> source) : source_(std::move(source)) {}

    TMediaError Status(MediaStatusItem item, int track, std::uint32_t& value) override;
    TMediaError SetTimeFormat(TMPTimeFormats format) override {
        if (format != tfMilliseconds && format != tfMSF && format != tfTMSF) {
            return meBadTimeFormat;
        }
        format_ = format;
        return meOk;
    }
    bool AtEnd() override {
        const auto toc = source_->ReadToc();
        return toc && Head(*toc) >= toc->LeadOut;
    }

    // Playing audio, from a drive or from an image's sectors, is still to come.
    TMediaError Play(std::optional<std::uint32_t>, std::optional<std::uint32_t>) override {
        return meUnsupported;
    }
    TMediaError Stop() override { return meOk; } // nothing plays
    TMediaError Pause() override { return meUnsupported; }
    TMediaError Resume() override { return meUnsupported; }
    TMediaError SetDoor(bool open) override { return source_->SetDoor(open); }

private:
    // The drive's reading position: it rests at the disc's start while nothing plays.
    static std::int32_t Head(const CdToc& toc) { return toc.Tracks.front().Start; }

    // Index of the track holding the frame.
    static std::size_t TrackAt(const CdToc& toc, std::int32_t frame) {
        std::size_t i = 0;
        while (i + 1 < toc.Tracks.size() && toc.Tracks[i + 1].Start <= frame) {
            ++i;
        }
        return i;
    }

    std::uint32_t PositionValue(const CdToc& toc, std::int32_t frame) const {
        switch (format_) {
        case tfTMSF: {
            const auto i = TrackAt(toc, frame);
            return unsigned(i + 1) | MsfFromCdFrames(frame - toc.Tracks[i].Start) << 8;
        }
        case tfMSF:
            return MsfFromCdFrames(frame);
        default:
            return Milliseconds(frame);
        }
    }

    std::uint32_t LengthValue(std::int32_t frames) const {
        return format_ == tfMilliseconds ? Milliseconds(frames) : MsfFromCdFrames(frames);
    }

    std::shared_ptr<CdSource> source_;
    TMPTimeFormats format_ = tfMSF;
};

TMediaError CdAudioDevice::Status(MediaStatusItem item, int track, std::uint32_t& value) {
    using Item = MediaStatusItem;
    const auto toc = source_->ReadToc();
    switch (item) {
    case Item::Mode:
        value = source_->DoorOpen() ? mpOpen : toc ? mpStopped : mpNotReady;
        return meOk;
    case Item::MediaPresent:
    case Item::Ready:
        value = toc ? 1 : 0;
        return meOk;
    case Item::TimeFormat:
        value = format_;
        return meOk;
    case Item::NumberOfTracks:
        value = toc ? std::uint32_t(toc->Tracks.size()) : 0;
        return meOk;
    case Item::Position:
    case Item::Start:
    case Item::Length:
    case Item::CurrentTrack:
        break;
    }
    if (!toc) {
        return meNoDisc;
    }
    if (track < 0 || std::size_t(track) > toc->Tracks.size()) {
        return meOutOfRange;
    }
    const CdTrack* named = track > 0 ? &toc->Tracks[track - 1] : nullptr;
    switch (item) {
    case Item::Position:
        value = PositionValue(*toc, named != nullptr ? named->Start : Head(*toc));
        break;
    case Item::Start:
        value = PositionValue(*toc, toc->Tracks.front().Start);
        break;
    case Item::Length:
        value = LengthValue(named != nullptr ? named->Frames : toc->LeadOut);
        break;
    default:
        value = std::uint32_t(TrackAt(*toc, Head(*toc)) + 1);
        break;
    }
    return meOk;
}

} // namespace

CdAudioDriver::CdAudioDriver(std::string drive) : drive_(std::move(drive)) {}

void CdAudioDriver::SetImage(std::string cuePath) {
    image_ = std::move(cuePath);
    source_.reset();
}

TMediaError CdAudioDriver::Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) {
    if (!fileName.empty()) {
        return meBadParameter;
    }
    if (!source_) {
        source_ = image_.empty() ? OpenCdDrive(drive_) : OpenCdImage(image_);
        if (!source_) {
            return image_.empty() ? meNoDevice : meBadImage;
        }
    }
    device = std::make_unique<CdAudioDevice>(source_);
    return meOk;
}
