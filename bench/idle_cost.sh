#!/usr/bin/env bash
# Idle cost of the running clock against a reference digital clock on the same X server:
# CPU time and resident memory of each process over the same idle period.
#   bench/idle_cost.sh [BUILD_DIR] [SECONDS]
# Needs an X display; without one it starts itself under xvfb-run.
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$seconds"
fi

cpu_ticks() { # user + system clock ticks of a process
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}
rss_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

workdir=$(mktemp -d)
trap 'kill $clock $xclock 2>/dev/null || true; rm -rf "$workdir"' EXIT
(cd "$workdir" && exec "$OLDPWD/$build/app/chronella") &
clock=$!
xclock -digital -update 1 &
xclock=$!
sleep 3 # let both settle after start-up
clock_start=$(cpu_ticks $clock)
xclock_start=$(cpu_ticks $xclock)
sleep "$seconds"
clock_cpu=$(($(cpu_ticks $clock) - clock_start))
xclock_cpu=$(($(cpu_ticks $xclock) - xclock_start))
clock_rss=$(rss_kib $clock)
xclock_rss=$(rss_kib $xclock)
hz=$(getconf CLK_TCK)

awk -v c="$clock_cpu" -v x="$xclock_cpu" -v cr="$clock_rss" -v xr="$xclock_rss" \
    -v hz="$hz" -v s="$seconds" 'BEGIN {
    printf "idle %d s          CPU seconds   resident KiB\n", s
    printf "chronella          %8.2f      %8d\n", c / hz, cr
    printf "xclock -digital    %8.2f      %8d\n", x / hz, xr
    printf "ratio chronella/xclock: CPU %s, memory %.2f\n",
        (x > 0 ? sprintf("%.2f", c / x) : "n/a (reference used no measurable CPU)"), cr / xr
}'
