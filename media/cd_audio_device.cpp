// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cd_audio_device.h"

#include "media/media_time.h"

#include <algorithm>
#include <cstdint>

namespace {

// Answers status queries and play commands for audio CDs, converting between disc frames and the
// caller's time format. CdAudioDriver creates a CdTransport when a device is first opened and
// shares it with the devices it opens, while each device keeps its own time format. Play turns
// positions into frames through FrameOf, and Status turns frames into positions through
// PositionValue, both against a table of contents fetched at the start of the call. Stop, Pause,
// Resume and the door go straight to the transport.
std::uint32_t Milliseconds(std::int32_t frames) {
    return std::uint32_t(std::int64_t(frames) * 1000 / CdFramesPerSecond);
}

class CdAudioDevice final : public MediaDevice {
public:
    explicit CdAudioDevice(std::shared_ptr<CdTransport> transport)
        : transport_(std::move(transport)) {}

    TMediaError Status(MediaStatusItem item, int track, std::uint32_t& value) override;
    TMediaError SetTimeFormat(TMPTimeFormats format) override {
        // A refused format leaves the current one in force.
        if (format != tfMilliseconds && format != tfMSF && format != tfTMSF) {
            return meBadTimeFormat;
        }
        format_ = format;
        return meOk;
    }
    // Without a table of contents this is false, so a missing disc does not count as having
    // reached the end.
    bool AtEnd() override {
        const auto toc = transport_->ReadToc();
        return toc && transport_->Head() >= toc->LeadOut;
    }
    bool PlayFailed() override { return transport_->Failed(); }

    TMediaError Play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to) override;
    TMediaError Stop() override { return transport_->Stop(); }
    TMediaError Pause() override { return transport_->Pause(); }
    TMediaError Resume() override { return transport_->Resume(); }
    TMediaError SetDoor(bool open) override { return transport_->SetDoor(open); }

private:
    // Index of the track holding the frame.
    static std::size_t TrackAt(const CdToc& toc, std::int32_t frame) {
        std::size_t i = 0;
        // Frames before the second track give index 0, even those ahead of the first track's
        // start; frames past the last start give the last track.
        while (i + 1 < toc.Tracks.size() && toc.Tracks[i + 1].Start <= frame) {
            ++i;
        }
        return i;
    }

    std::uint32_t PositionValue(const CdToc& toc, std::int32_t frame) const {
        switch (format_) {
        case tfTMSF: {
            const auto i = TrackAt(toc, frame);
            // The track number, counted from 1, takes the low byte and the time within the track
            // the bytes above it; FrameOf takes them apart the same way.
            return unsigned(i + 1) | MsfFromCdFrames(frame - toc.Tracks[i].Start) << 8;
        }
        case tfMSF:
            return MsfFromCdFrames(frame);
        default:
            return Milliseconds(frame);
        }
    }

    // The frame a position names, or nothing for a track the disc does not have.
    std::optional<std::int32_t> FrameOf(const CdToc& toc, std::uint32_t value) const {
        switch (format_) {
        case tfTMSF: {
            const auto track = MediaByte(value, 0);
            if (track < 1 || track > toc.Tracks.size()) {
                return std::nullopt;
            }
            return toc.Tracks[track - 1].Start + CdFramesFromMsf(value >> 8);
        }
        case tfMSF:
            return CdFramesFromMsf(value);
        default:
            // The product needs 64 bits for long times. At 75 frames a second, 2000 ms is frame
            // 150.
            return std::int32_t(std::min<std::uint64_t>(
                std::uint64_t(value) * CdFramesPerSecond / 1000, INT32_MAX));
        }
    }

    // A length has no track number to carry, so TMSF reports it as plain MSF.
    std::uint32_t LengthValue(std::int32_t frames) const {
        return format_ == tfMilliseconds ? Milliseconds(frames) : MsfFromCdFrames(frames);
    }

    std::shared_ptr<CdTransport> transport_;
    TMPTimeFormats format_ = tfMSF;
};

TMediaError CdAudioDevice::Status(MediaStatusItem item, int track, std::uint32_t& value) {
    using Item = MediaStatusItem;
    // Answered before the table of contents is read, so the mode is available with no disc in.
    if (item == Item::Mode) {
        value = transport_->Mode();
        return meOk;
    }
    const auto toc = transport_->ReadToc();
    // These items have an answer even without a disc; the rest go on to the checks below.
    switch (item) {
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
    case Item::Mode: // answered above
    case Item::Position:
    case Item::Start:
    case Item::Length:
    case Item::CurrentTrack:
        break;
    }
    if (!toc) {
        return meNoDisc;
    }
    // Track 0 stands for the whole disc, and tracks count from 1. The check also applies to items
    // that ignore the track.
    if (track < 0 || std::size_t(track) > toc->Tracks.size()) {
        return meOutOfRange;
    }
    const CdTrack* named = track > 0 ? &toc->Tracks[track - 1] : nullptr;
    switch (item) {
    case Item::Position:
        value = PositionValue(*toc, named != nullptr ? named->Start : transport_->Head());
        break;
    case Item::Start:
        value = PositionValue(*toc, toc->Tracks.front().Start);
        break;
    case Item::Length:
        // The whole disc's length is its lead-out position, so it includes whatever precedes the
        // first track.
        value = LengthValue(named != nullptr ? named->Frames : toc->LeadOut);
        break;
    default:
        value = std::uint32_t(TrackAt(*toc, transport_->Head()) + 1);
        break;
    }
    return meOk;
}

TMediaError CdAudioDevice::Play(std::optional<std::uint32_t> from,
                                std::optional<std::uint32_t> to) {
    const auto toc = transport_->ReadToc();
    if (!toc) {
        return meNoDisc;
    }
    // Without a start, play begins at the head; without an end, it runs to the lead-out. Both
    // positions must resolve before the transport is told anything.
    const auto first = from ? FrameOf(*toc, *from) : transport_->Head();
    const auto last = to ? FrameOf(*toc, *to) : toc->LeadOut;
    if (!first || !last) {
        return meOutOfRange;
    }
    return transport_->Play(*first, *last);
}

} // namespace

CdAudioDriver::CdAudioDriver(std::string drive, std::string sink)
    : drive_(std::move(drive)), sink_(std::move(sink)) {}

void CdAudioDriver::SetImage(std::string cuePath) {
    // Only the driver's share of the transport is dropped. Devices already open keep theirs and
    // stay on the previous source; the next Open creates a transport for the new one.
    image_ = std::move(cuePath);
    transport_.reset();
}

TMediaError CdAudioDriver::Open(const std::string& fileName, std::unique_ptr<MediaDevice>& device) {
    // The disc comes from the drive or from SetImage, so a file name is refused.
    if (!fileName.empty()) {
        return meBadParameter;
    }
    if (!transport_) {
        auto source = image_.empty() ? OpenCdDrive(drive_) : OpenCdImage(image_);
        // On failure transport_ stays empty, so a later Open tries the source again.
        if (!source) {
            return image_.empty() ? meNoDevice : meBadImage;
        }
        transport_ = std::make_shared<CdTransport>(std::move(source), sink_);
    }
    device = std::make_unique<CdAudioDevice>(transport_);
    return meOk;
}
