#!/usr/bin/env bash
# CPU cost of playing disc audio from a CUE/BIN image through the "cdaudio" device, against the
# sound server's own player (paplay) and GStreamer's playbin playing the same samples as a WAV
# file to the same sink, side by side in one run. Figures are CPU seconds (user + system) of
# the player's own process per minute of audio: for the whole process, and for the playing
# alone (a run of SECONDS less a run of 2 seconds, which leaves out starting up). Without a
# sound server a PulseAudio null sink is started for the run.
#   bench/cd_audio_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
player="$build/bench/cd_bench_player"
work=$(mktemp -d)
pulse=""
trap '[ -n "$pulse" ] && kill $pulse 2>/dev/null; rm -rf "$work"' EXIT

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

if ! pactl info >/dev/null 2>&1; then
    export PULSE_SERVER="unix:$work/pulse.socket"
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --log-target=stderr \
        --load="module-null-sink sink_name=bench" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.socket" \
        2>/dev/null &
    pulse=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
fi

cpu() { # user+system CPU seconds of a command
    local TIMEFORMAT='%3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }'
}
# measure NAME COMMAND...: the command with {} standing for the disc's name, long and short.
measure() {
    local name=$1 long short
    shift
    long=$(cpu "${@//\{\}/long}")
    short=$(cpu "${@//\{\}/short}")
    awk -v n="$name" -v l="$long" -v s="$short" -v t="$seconds" \
        'BEGIN { printf "%-44s %8.3f %8.3f\n", n, l * 60 / t, (l - s) * 60 / (t - 2) }'
}

echo "$seconds s of disc audio to the sound server, CPU s per minute:  process  playing"
measure "cdaudio device, from the image" "$player" "$work/{}.cue" 1
measure "paplay, the same samples as WAV" paplay "$work/{}.wav"
# gst-launch-1.0 comes with Debian's gstreamer1.0-tools.
if command -v gst-launch-1.0 >/dev/null; then
    measure "gst-launch-1.0 playbin, the same WAV" gst-launch-1.0 -q playbin uri="file://$work/{}.wav"
fi
