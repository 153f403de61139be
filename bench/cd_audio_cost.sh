#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU cost of playing disc audio from a CUE/BIN image through the "cdaudio" device, against the
# sound server's own player (paplay) and GStreamer's playbin playing the same samples as a WAV
# file to the same sink, side by side in one run. Figures are CPU seconds (user + system) of
# the player's own process per minute of audio. Target: at most 4 times paplay's.
#   bench/cd_audio_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/playback_cost.sh"

# Discs of one audio track of a changing tone: each BIN holds the same samples as its WAV.
disc() { # disc NAME SECONDS
    sox -n -r 44100 -c 2 -b 16 "$work/$1.wav" synth "$2" sine 220-880 sine 330 gain -6
    sox "$work/$1.wav" -t raw -e signed -b 16 -L "$work/$1.bin"
    truncate -s $(($(stat -c %s "$work/$1.bin") / 2352 * 2352)) "$work/$1.bin"
    printf 'FILE "%s.bin" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n' "$1" \
        >"$work/$1.cue"
}
disc long "$seconds"
disc short 2
start_bench_sound_server

echo "$seconds s of disc audio, CPU s per minute:           process  playing"
measure "cdaudio device, from the image" "$build/bench/cd_bench_player" "$work/{}.cue" 1
measure "paplay, the same samples as WAV" paplay "$work/{}.wav"
measure "gst-launch-1.0 playbin, the same WAV" \
    gst-launch-1.0 -q playbin uri="file://$work/{}.wav"
compare 0 1 4
