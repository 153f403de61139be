#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The analysis of load.sh's recording on one made up of known pieces: silence at both ends (left
# out), a 50 ms gap inside a 400 Hz tone (an underrun), a 10 ms one inside a 600 Hz tone (below
# the shortest gap counted) and a 1 s pause where the pitch changes (between two entries).
#   sound_gaps_test.sh SOUND_GAPS
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
piece() { sox -n -r 44100 -c 1 -b 16 "$1.wav" "${@:2}"; }
piece a synth 1 sine 400
piece b synth 1 sine 600
piece gap trim 0 0.05
piece blip trim 0 0.01
piece pause trim 0 1
sox pause.wav a.wav gap.wav a.wav pause.wav b.wav blip.wav b.wav pause.wav \
    -t raw -e signed -b 16 rec.raw
found=$("$1" rec.raw 20)
expected="gap of 50 ms at 2.000 s in a tone of 400 Hz
sound heard: 4.0 s
pauses between entries: 1, longest 1000 ms
gaps inside a tone: 1, longest 50 ms"
if [ "$found" != "$expected" ]; then
    printf 'found:\n%s\nexpected:\n%s\n' "$found" "$expected"
    exit 1
fi
