#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Bus messages of the desktop's media controls while a list plays: on a private session bus and
# X server the clock plays a list of four files for SECONDS, while a desktop listens to what it
# announces (`playerctl --follow`, which asks for properties when told of a change and never
# polls). Every message the clock sends is counted by kind, beside the changes the listener saw.
#   bench/mpris_messages.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/private_desktop.sh"
start_private_desktop "$work" bench || exit 1
for n in 1 2 3 4; do
    sox -n -r 44100 -c 2 -b 16 "$work/$n.wav" synth $((seconds / 4)) sine $((200 * n)) gain -6
    echo "$n.wav" >>"$work/list.m3u"
done

(cd "$work" && exec "$build/app/chronella" list.m3u >/dev/null 2>&1) &
pids+=($!)
name=org.mpris.MediaPlayer2.chronella
owner=
for _ in $(seq 300); do
    owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:$name 2>/dev/null | awk -F'"' '/string/ { print $2 }' || true)
    [ -n "$owner" ] && break
    sleep 0.1
done
[ -n "$owner" ] || { echo "the clock did not take $name" >&2; exit 1; }
stdbuf -oL dbus-monitor --session >"$work/monitor" 2>/dev/null &
pids+=($!)
stdbuf -oL playerctl --player=chronella --follow metadata --format '{{status}} {{xesam:title}}' \
    >"$work/seen" 2>/dev/null &
pids+=($!)
sleep "$seconds"

echo "$seconds s of play, messages the clock sent ($owner):"
awk -v owner="$owner" '
    /^(signal|method return|error|method call) / {
        mine = index($0, "sender=" owner " ") > 0
        if (mine) {
            kind = $1 == "method" ? $1 " " $2 : $1
            match($0, /member=[A-Za-z]+/)
            member = RSTART ? substr($0, RSTART + 7, RLENGTH - 7) : ""
            count[kind (member == "" ? "" : " " member)]++
        }
    }
    END { for (k in count) printf "  %-40s %d\n", k, count[k] }' "$work/monitor" | sort
echo "changes the listener was told of: $(wc -l <"$work/seen")"
sed 's/^/  /' "$work/seen"
