#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost of the clock beside two reference X clocks, `dclock -seconds` (redraws once a
# second) and `xclock -digital -update 1`, each on an X server of its own, all started together
# and measured over the same idle period: the program's own CPU, its X server's CPU, wake-ups
# per second, proportional memory (PSS) and the time from start to its first mapped window.
# The last two lines are floors: qt_floor, a bare window of the clock's toolkit that wakes just
# after each second and sends one digit's pixels the way the clock does (the least a program on
# this toolkit can cost), and tick_floor, a bare loop that wakes once a second and does nothing
# (the least any program that shows each second can cost; it has no window).
# Then, for as many seconds again, how soon each clock shows a new second: every X request of
# each clock is stamped (strace, attached only now so it costs nothing above), and the first of
# each second, which is the new second's picture, is taken in milliseconds after the second
# began; median, 95th percentile and largest over the seconds.
# With BEFORE=OTHER_BUILD_DIR set, that build's clock runs beside as "before", for a change's
# cost measured in one run.
#   bench/idle_cost.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}

now_ns() { date +%s%N; }
cpu_ns() { # CPU time of all the threads of a process
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}
sleeps() { # how often the threads of a process went to sleep (and so woke again)
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches/ { s += $2 } END { printf "%d\n", s }'
}
pss_kib() { awk '/^Pss:/ { print $2 }' /proc/"$1"/smaps_rollup; }

workdir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT
source "$(dirname "$0")/private_desktop.sh"

names=()
declare -A server client started
# Starts an X server of its own for NAME and the program on it, with a watcher that stamps the
# first window mapped on that server.
run() {
    local name=$1
    shift
    names+=("$name")
    local display
    start_x_server "$workdir" display || exit 1
    server[$name]=${pids[-1]}
    stdbuf -oL xev -display "$display" -root -event substructure >"$workdir/$name.events" 2>/dev/null &
    pids+=($!)
    (until grep -q MapNotify "$workdir/$name.events" 2>/dev/null; do sleep 0.002; done
     now_ns >"$workdir/$name.mapped") &
    pids+=($!)
    sleep 0.5 # the watcher listens before the program starts
    mkdir -p "$workdir/$name.home"
    started[$name]=$(now_ns)
    (cd "$workdir/$name.home" && DISPLAY=$display exec "$@" >/dev/null 2>&1) &
    client[$name]=$!
    pids+=($!)
}

run chronella "$build/app/chronella"
if [ -n "${BEFORE:-}" ]; then
    run before "$(realpath "$BEFORE")/app/chronella"
fi
run dclock dclock -seconds -geometry 160x75
run xclock xclock -digital -update 1
run qt_floor "$build/bench/qt_floor"
run tick_floor "$build/bench/tick_floor"

sleep 5 # let everything settle after start-up
declare -A cpu0 xcpu0 sleeps0
for n in "${names[@]}"; do
    cpu0[$n]=$(cpu_ns "${client[$n]}")
    xcpu0[$n]=$(cpu_ns "${server[$n]}")
    sleeps0[$n]=$(sleeps "${client[$n]}")
done
sleep "$seconds"

printf 'idle %d s        own CPU ms  X server CPU ms  wake-ups/s  PSS KiB  start to mapped ms\n' \
    "$seconds"
for n in "${names[@]}"; do
    cpu=$(($(cpu_ns "${client[$n]}") - cpu0[$n]))
    xcpu=$(($(cpu_ns "${server[$n]}") - xcpu0[$n]))
    wakes=$(($(sleeps "${client[$n]}") - sleeps0[$n]))
    mapped=$(cat "$workdir/$n.mapped" 2>/dev/null || echo)
    awk -v n="$n" -v c="$cpu" -v x="$xcpu" -v w="$wakes" -v s="$seconds" \
        -v p="$(pss_kib "${client[$n]}")" -v m="${mapped:+$(((mapped - started[$n]) / 1000))}" '
    BEGIN {
        printf "%-15s %11.1f %16.1f %11.2f %8d %19s\n", n, c / 1e6, x / 1e6, w / s, p,
            m == "" ? "-" : sprintf("%.1f", m / 1e3)
    }'
done

# The X requests go out in writev calls; the first and the last second stamped may be cut short.
declare -A tracer
for n in "${names[@]}"; do
    [ "$n" = tick_floor ] && continue
    strace -f -ttt -e trace=writev -o "$workdir/$n.requests" -p "${client[$n]}" 2>/dev/null &
    tracer[$n]=$!
done
sleep "$seconds"
for pid in "${tracer[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
for pid in "${tracer[@]}"; do wait "$pid" 2>/dev/null || true; done

printf '\nnew second shown, ms after it began: median  95th pct  largest  seconds\n'
for n in "${names[@]}"; do
    [ "$n" = tick_floor ] && continue
    awk '$3 ~ /^writev\(/ {
            second = int($2)
            if (!(second in first)) { first[second] = ($2 - second) * 1000; order[++n] = second }
        }
        END { for (i = 2; i < n; ++i) print first[order[i]] }' "$workdir/$n.requests" |
        sort -n | awk -v name="$n" '{ ms[++count] = $1 }
        END {
            if (count < 1) { printf "%-15s %30s\n", name, "-"; exit }
            p95 = int(count * 0.95); if (p95 < count * 0.95) ++p95
            printf "%-15s %30.1f %9.1f %8.1f %8d\n", name, ms[int((count + 1) / 2)], ms[p95],
                ms[count], count
        }'
done
