# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the playback cost benchmarks (sourced): a sound server for the run, and the CPU time
# (user + system) of players per minute of audio, one after another on the same sink (players
# that run together change each other's cost: the sink wakes as often as its busiest client
# asks).
# Callers set `work` (a scratch folder, removed by them) and `seconds` (the long run's length).

source "$(dirname "${BASH_SOURCE[0]}")/private_desktop.sh"

# A sound server of the run's own with the null sink "bench"; it ends with the script.
start_bench_sound_server() {
    trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
    start_sound_server "$work" bench || exit 1
}

# cpu COMMAND...: the command's user+system CPU seconds; a failed command fails the benchmark.
cpu() {
    local TIMEFORMAT='%3U %3S' times
    if ! times=$({ time "$@" >/dev/null 2>"$work/cpu.err"; } 2>&1); then
        echo "failed: $* ($(cat "$work/cpu.err"))" >&2
        exit 1
    fi
    awk '{ print $1 + $2 }' <<<"$times"
}

# measure NAME COMMAND...: runs the command with {} standing for "long" (a fixture of `seconds`)
# and "short" (2 seconds), and prints its CPU seconds per minute of audio for the whole process
# and for the playing alone (the long run less the short one, which leaves out starting up).
# The players measured since the last `compare` are numbered from 0.
declare -a measured=()
measure() {
    local name=$1 long short
    shift
    long=$(cpu "${@//\{\}/long}")
    short=$(cpu "${@//\{\}/short}")
    measured+=("$name $long $short")
    awk -v n="$name" -v l="$long" -v s="$short" -v t="$seconds" \
        'BEGIN { printf "%-46s %8.3f %8.3f\n", n, l * 60 / t, (l - s) * 60 / (t - 2) }'
}

# compare OURS REFERENCE TARGET...: for each triple of player numbers and a target ("-" for
# none), the ratios of the two players' costs and whether the whole process's meets the target.
compare() {
    while [ $# -gt 0 ]; do
        awk -v o="${measured[$1]}" -v r="${measured[$2]}" -v t="$3" 'BEGIN {
            no = split(o, ov, " "); nr = split(r, rv, " ")
            whole = ov[no - 1] / rv[nr - 1]
            playing = rv[nr - 1] > rv[nr] ? sprintf("%.2f", (ov[no - 1] - ov[no]) / (rv[nr - 1] - rv[nr])) : "-"
            sub(/ [^ ]+ [^ ]+$/, "", o); sub(/ [^ ]+ [^ ]+$/, "", r)
            printf "  %s / %s: %.2f whole, %s playing", o, r, whole, playing
            if (t != "-") printf "; target <= %s: %s", t, (whole <= t ? "met" : "missed")
            printf "\n" }'
        shift 3
    done
    measured=()
}
