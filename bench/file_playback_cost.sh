#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU cost of the media player's engines, each beside reference players on the same file and
# sink in one run: a WAV file through the "waveaudio" device (against paplay), an MP3 through
# the MPEG player and its decoder library (against mpg123), a MIDI file through the "sequencer"
# device (against GStreamer's playbin, which also plays the other two). Figures are CPU seconds
# (user + system) of the player's own process per minute of audio.
#   bench/file_playback_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/playback_cost.sh"
player="$build/bench/file_bench_player"

# A General MIDI file of quarter notes at 120 beats a minute, up and down a scale.
midi() { # midi FILE SECONDS
    local track='\x00\xff\x51\x03\x07\xa1\x20' notes=(60 62 64 65 67 69 71 72 71 69 67 65 64 62)
    for ((i = 0; i < $2 * 2; i++)); do
        local note=$(printf '\\x%02x' "${notes[i % ${#notes[@]}]}")
        track+="\\x00\\x90$note\\x64\\x83\\x60\\x80$note\\x00"
    done
    track+='\x00\xff\x2f\x00'
    local length=$(printf "$track" | wc -c)
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk' >"$1"
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((length >> 24 & 255)) $((length >> 16 & 255)) \
        $((length >> 8 & 255)) $((length & 255)))" >>"$1"
    printf "$track" >>"$1"
}
for name in long short; do
    length=$([ $name = long ] && echo "$seconds" || echo 2)
    sox -n -r 44100 -c 2 -b 16 "$work/$name.wav" synth "$length" sine 220-880 sine 330 gain -6
    lame --quiet -b 192 "$work/$name.wav" "$work/$name.mp3"
    midi "$work/$name.mid" "$length"
done
start_bench_sound_server

playbin() { gst-launch-1.0 -q playbin uri="file://$1"; }
echo "$seconds s of audio, CPU s per minute:                    process  playing"
measure "WAV, waveaudio device" "$player" "$work/{}.wav"
measure "WAV, paplay" paplay "$work/{}.wav"
measure "WAV, gst-launch-1.0 playbin" playbin "$work/{}.wav"
compare 0 1 4 0 2 -
measure "MP3, MPEG player with mpegdll.so" "$player" "$work/{}.mp3"
measure "MP3, mpg123 -o pulse" mpg123 -q -o pulse "$work/{}.mp3"
measure "MP3, gst-launch-1.0 playbin" playbin "$work/{}.mp3"
compare 0 1 1 0 2 -
measure "MIDI, sequencer device" "$player" "$work/{}.mid"
measure "MIDI, gst-launch-1.0 playbin" playbin "$work/{}.mid"
compare 0 1 1
