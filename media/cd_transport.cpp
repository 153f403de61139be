// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cd_transport.h"

#include <algorithm>

// Keeps at most one play in stream_ and turns it into a resting position once it is over. No
// callback tells of a stream's end, so calls such as Mode and Head first poll through Follow,
// which saves the last position in rest_ and drops the stream. The stream counts from zero; from_
// turns its count into a disc frame. An open door or an unreadable disc goes through EndPlay,
// which forgets the position too.
CdTransport::CdTransport(std::unique_ptr<CdSource> source, std::string sink)
    : source_(std::move(source)), sink_(std::move(sink)) {}

TMPModes CdTransport::Mode() {
    if (source_->DoorOpen()) {
        EndPlay();
        return mpOpen;
    }
    if (!source_->ReadToc()) {
        EndPlay();
        return mpNotReady;
    }
    Follow();
    if (!stream_) {
        return mpStopped;
    }
    return paused_ ? mpPaused : mpPlaying;
}

std::int32_t CdTransport::Head() {
    Follow();
    if (stream_) {
        return from_ + stream_->FramesHeard();
    }
    if (!rest_) {
        const auto toc = source_->ReadToc();
        return toc ? toc->Tracks.front().Start : 0;
    }
    return *rest_;
}

bool CdTransport::Failed() {
    Follow();
    return failed_;
}

TMediaError CdTransport::Play(std::int32_t from, std::int32_t to) {
    const auto toc = source_->ReadToc();
    if (!toc || source_->DoorOpen()) {
        return meNoDisc;
    }
    // The lead-out itself may be `to`, which is exclusive, but not `from`, even for an empty play.
    if (from < toc->Tracks.front().Start || from >= toc->LeadOut || to < from ||
        to > toc->LeadOut) {
        return meOutOfRange;
    }
    // The first data track ending after `from`: with data in 0..1000, a play from 1200 passes it
    // over and one from 500 is refused.
    const auto data = std::find_if(toc->Tracks.begin(), toc->Tracks.end(), [&](const CdTrack& t) {
        return !t.Audio && t.Start + t.Frames > from;
    });
    if (data != toc->Tracks.end()) {
        if (data->Start <= from) {
            return meDataTrack;
        }
        to = std::min(to, data->Start);
    }
    // Comes after the checks, so a refused play leaves the current one going.
    Stop();
    failed_ = false;
    // Replaces the position Stop just saved, so Head answers `from` even if the start fails below.
    rest_ = from;
    if (to == from) {
        return meOk;
    }
    auto reader = source_->OpenAudioReader();
    if (!reader) {
        failed_ = true;
        return meHardware;
    }
    stream_ = CdAudioStream::Start(std::move(reader), from, to, sink_);
    if (!stream_) {
        failed_ = true;
        return meNoOutput;
    }
    from_ = from;
    return meOk;
}

TMediaError CdTransport::Stop() {
    Follow();
    if (stream_) {
        rest_ = from_ + stream_->FramesHeard();
        stream_.reset();
        paused_ = false;
    }
    return meOk;
}

TMediaError CdTransport::Pause() {
    Follow();
    if (stream_ && !paused_) {
        stream_->Pause();
        paused_ = true;
    }
    return meOk;
}

TMediaError CdTransport::Resume() {
    Follow();
    if (!stream_ || !paused_) {
        return meUnsupported;
    }
    stream_->Resume();
    paused_ = false;
    return meOk;
}

TMediaError CdTransport::SetDoor(bool open) {
    EndPlay();
    return source_->SetDoor(open);
}

void CdTransport::Follow() {
    if (stream_ && stream_->Ended()) {
        rest_ = from_ + stream_->FramesHeard();
        failed_ = stream_->Failed();
        stream_.reset();
        paused_ = false;
    }
}

// The disc is gone: the drive rests at the start of whatever disc comes next.
void CdTransport::EndPlay() {
    if (stream_) {
        failed_ = true;
    }
    stream_.reset();
    paused_ = false;
    rest_.reset();
}
