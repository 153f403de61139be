#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clock under load: the program on an X server of its own plays a list of tones in a loop
# into a private sound server's null sink, while one busy loop per core, at normal priority,
# keeps every core busy. Measured from the program's own tick times (the "chronella.tick"
# logging category) and from a recording of the sink:
# - how late the tick ran at worst against its schedule, and how many ran more than 300 ms late;
# - the gaps inside the tones (each entry is one continuous tone, so a silence inside one is an
#   underrun), told apart from the pauses between entries by the pitch, which changes from one
#   entry to the next.
# It ends with a verdict: pass when no tick was more than 300 ms late and no tone had a gap.
# It fails (exit status 1) only when it could not measure: no tick reported or nothing heard.
#   bench/load.sh [BUILD_DIR] [MINUTES]
set -euo pipefail
build=$(realpath "${1:-build}")
minutes=${2:-10}
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d\n", m * 60 }')
shortest_gap_ms=20
late_ms=300

work=$(mktemp -d)
pids=()
# Stops what was started, the last first: the recording before its sound server.
stop_all() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT
started() { pids+=("$1"); }
fail() {
    echo "load: $*" >&2
    exit 1
}

# A home, a runtime folder, a sound server and an X server of the run's own.
source "$(dirname "$0")/private_desktop.sh"
start_private_desktop "$work" load || fail "no desktop"

# The list: 10 s tones of different pitches, wave files and an MP3, played over and over (255
# passes of 40 s cover the longest run this is meant for, hours).
mkdir -p "$work/clock"
cd "$work/clock"
hertz=(400 600 800 1000)
for i in 0 1 2 3; do
    sox -n -r 44100 -c 2 -b 16 "tone$i.wav" synth 10 sine "${hertz[$i]}" vol 0.5
done
lame --quiet -b 128 tone3.wav tone3.mp3
printf '%s\n' tone0.wav tone1.wav tone2.wav tone3.mp3 >list.m3u
printf '[Media Player]\r\nRepeat=On,255\r\n' >clock.ini

parec --device=load.monitor --raw --format=s16le --rate=44100 --channels=1 \
    >"$work/sound.raw" 2>"$work/parec.err" &
started $!
QT_LOGGING_RULES="chronella.tick.debug=true" QT_QPA_PLATFORM=xcb \
    "$build/app/chronella" list.m3u >/dev/null 2>"$work/clock.err" &
clock=$!
started $clock
for _ in $(seq 300); do grep -q '^chronella.tick:' "$work/clock.err" && break; sleep 0.1; done
grep -q '^chronella.tick:' "$work/clock.err" ||
    fail "the clock reports no tick: $(tail -20 "$work/clock.err")"

# What else the machine runs makes the load harsher: its load average before the busy loops.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cores=$(nproc)
for _ in $(seq "$cores"); do
    (while :; do :; done) &
    started $!
done
sleep "$seconds"
kill -0 "$clock" 2>/dev/null || fail "the clock ended: $(tail -20 "$work/clock.err")"
stop_all

echo "load: $cores busy loops on $cores cores for $minutes min; the clock plays a list of" \
    "${#hertz[@]} 10 s tones (3 wave files, 1 MP3) with repeat"
echo "load average before the busy loops: $load_before"
ticks=$(awk -v limit="$late_ms" '
    /^chronella.tick: / && match($0, /-?[0-9]+ ms late/) {
        late = substr($0, RSTART, RLENGTH) + 0
        n++
        if (n == 1 || late > worst) worst = late
        if (late > limit) over++
    }
    END { printf "ticks: %d, at worst %d ms late, %d more than %d ms late\n", n, worst, over, limit }
    ' "$work/clock.err")
echo "$ticks"
gaps=$("$build/bench/sound_gaps" "$work/sound.raw" "$shortest_gap_ms")
echo "$gaps"

[[ $ticks =~ ^ticks:\ ([0-9]+),.*\ ([0-9]+)\ more ]] || fail "the tick times were not read"
[ "${BASH_REMATCH[1]}" -gt 0 ] || fail "no tick was reported"
over=${BASH_REMATCH[2]}
[[ $gaps =~ sound\ heard:\ ([0-9.]+)\ s ]] && [ "${BASH_REMATCH[1]}" != 0.0 ] ||
    fail "nothing was heard"
[[ $gaps =~ gaps\ inside\ a\ tone:\ ([0-9]+) ]] || fail "the recording was not analysed"
underruns=${BASH_REMATCH[1]}
if [ "$over" -eq 0 ] && [ "$underruns" -eq 0 ]; then
    echo "verdict: pass"
else
    echo "verdict: fail ($over late ticks, $underruns gaps)"
fi
