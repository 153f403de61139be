#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU cost of the MPEG decoder library against Debian's mpg123 in the same run:
#  1. decoding a 60-second MP3 into a WAV file (best of five runs each), as a CPU-time ratio;
#  2. real-time playback of the same file to the default audio device, as CPU seconds per minute
#     of audio, into a sound server of the run's own.
#   bench/mpeg_decode_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
player="$build/bench/mpeg_bench_player"
work=$(mktemp -d)
source "$(dirname "$0")/private_desktop.sh"
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT

# A minute of a changing chord with a little noise, so the encoder has work at every frame.
sox -n -r 44100 -c 2 -b 16 "$work/in.wav" synth "$seconds" sine 220-880 sine 330 pinknoise \
    remix 1,2v0.1 2,3v0.1 gain -6
lame --quiet -b 192 "$work/in.wav" "$work/in.mp3"

cpu() { # user+system CPU seconds of a command
    local TIMEFORMAT='%3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }'
}
best() { # the lowest CPU time of five runs
    for _ in 1 2 3 4 5; do cpu "$@"; done | sort -g | head -1
}

ours=$(best "$player" "$work/in.mp3" "$work/ours.wav")
theirs=$(best mpg123 -q -w "$work/theirs.wav" "$work/in.mp3")
cmp -s <(tail -c +45 "$work/ours.wav") <(tail -c +45 "$work/theirs.wav") && same=yes || same=no
awk -v o="$ours" -v t="$theirs" -v s="$seconds" -v same="$same" 'BEGIN {
    printf "decode %d s of MP3 into WAV     CPU seconds\n", s
    printf "mpegdll.so                      %8.3f\n", o
    printf "mpg123 -w                       %8.3f\n", t
    printf "ratio (target <= 1.1)           %8.2f   same samples: %s\n", o / t, same
}'

start_sound_server "$work" bench || exit 1
ours=$(cpu "$player" "$work/in.mp3")
theirs=$(cpu mpg123 -q -o pulse "$work/in.mp3")
awk -v o="$ours" -v t="$theirs" -v s="$seconds" 'BEGIN {
    printf "real-time playback              CPU seconds per minute of audio\n"
    printf "mpegdll.so                      %8.3f\n", o * 60 / s
    printf "mpg123 -o pulse                 %8.3f\n", t * 60 / s
}'
