#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Days of running in hours: the clock plays a list of a few hundred short generated files of every
# kind it plays (wave, MP3, MP2, MIDI, AVI and MPEG video) in a loop with repeat, while the script
# switches modes, opens and closes the options dialog and the playlist editor, and sends remote
# control macros; under libfaketime the wall clock leaps four minutes every five seconds, so an
# hour of the run covers two days of the alarm, the hourly gong and the day's changes. (Leaps
# rather than a clock running fast: at 48 times its speed the MIDI synthesizer drops its sound
# font as it loads it, which the time shift causes, not the program.)
# The run is cut into rounds: the list plays for about one pass, single files come by remote
# control, the player is stopped over MPRIS, and the clock is measured idle: resident memory,
# open file descriptors, threads, and the GStreamer objects alive (the leak tracer's list,
# asked for by signal). No round's idle figures may exceed the first round's (memory, in a run of
# an hour or more: by 1 MiB), and no message box may open; the last line says PASS or FAIL.
#   bench/soak.sh HOURS [PROGRAM]
# HOURS may be a fraction (0.05 is three minutes). SOAK_FILES sets the files of each kind (50);
# a short run with few files makes rounds short enough to compare several. SOAK_KINDS lists the
# kinds the list plays (all: "wav mp3 mp2 mid avi mpg"); SOAK_DIALOGS=0 leaves the dialogs shut.
set -euo pipefail
hours=${1:?usage: bench/soak.sh HOURS [PROGRAM]}
program=$(realpath "${2:-build/app/chronella}")
files_per_kind=${SOAK_FILES:-50}
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
faketime_library=
for candidate in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
    [ -e "$candidate" ] && faketime_library=$candidate && break
done
[ -n "$faketime_library" ] || { echo "soak: libfaketime is not installed" >&2; exit 2; }

work=$(mktemp -d /tmp/chronella-soak-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${SOAK_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
log() { printf '%s %s\n' "$(date -u +%H:%M:%S)" "$*"; }

# A desktop of its own: X server, sound server with one null sink, home, runtime folder, and a
# session bus for the media controls.
source "$(dirname "$0")/private_desktop.sh"
start_private_desktop "$work" soak || exit 2
mkdir -p "$work/clock" "$work/media"

# The media: tones of their own pitch for the sound files, a short MIDI tune, and copies of one
# small AVI and one MPEG clip.
log "making the files"
media=$work/media
midi() { # one note of a second at 120 beats a minute, 480 ticks a beat
    local note
    note=$(printf '\\%03o' "$1")
    printf 'MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\024\0\377\121\3\7\241\040'
    printf "\\0\\220$note\\144\\207\\100\\200$note\\0"
    printf '\0\377\057\0'
}
gst-launch-1.0 -q videotestsrc num-buffers=15 ! video/x-raw,width=64,height=48,framerate=15/1 ! \
    jpegenc ! avimux name=mux ! filesink location="$media/clip.avi" \
    audiotestsrc num-buffers=8 samplesperbuffer=1000 ! \
    audio/x-raw,format=S16LE,rate=8000,channels=1 ! mux.
gst-launch-1.0 -q videotestsrc num-buffers=25 ! \
    video/x-raw,format=I420,width=64,height=48,framerate=25/1 ! mpeg2enc format=0 ! \
    mpegvideoparse ! avmux_mpeg name=mux ! filesink location="$media/clip.mpg" \
    audiotestsrc num-buffers=25 samplesperbuffer=1764 ! audio/x-raw,rate=44100,channels=1 ! \
    avenc_mp2 ! mpegaudioparse ! mux.
list=$work/clock/soak.m3u
: >"$list"
for ((i = 0; i < files_per_kind; i++)); do
    hz=$((300 + 7 * i))
    sox -R -n -r 22050 -c 1 -b 16 "$media/tone$i.wav" synth 1 sine "$hz" vol 0.5
    lame --quiet -b 64 "$media/tone$i.wav" "$media/tone$i.mp3"
    twolame --quiet -b 64 "$media/tone$i.wav" "$media/tone$i.mp2"
    midi $((48 + i % 36)) >"$media/tune$i.mid"
    cp "$media/clip.avi" "$media/clip$i.avi"
    cp "$media/clip.mpg" "$media/clip$i.mpg"
    for kind in ${SOAK_KINDS:-wav mp3 mp2 mid avi mpg}; do
        case $kind in
        mid) echo "$media/tune$i.mid" ;;
        avi | mpg) echo "$media/clip$i.$kind" ;;
        *) echo "$media/tone$i.$kind" ;;
        esac
    done >>"$list"
done
sox -R -n -r 22050 -c 1 -b 16 "$media/gong.wav" synth 0.5 sine 880 vol 0.5
items=$(wc -l <"$list")

# Repeat for as many passes as a round can take; the gong and the alarm sound a wave file.
printf '[Media Player]\r\nRepeat=On,255\r\n[Wave Files]\r\nGongWave=On,%s\r\nAlarmWave=On,%s\r\n' \
    "$media/gong.wav" "$media/gong.wav" >"$work/clock/clock.ini"

# The clock: leaks are traced by GStreamer and listed on SIGUSR1.
# The clock's time: an offset from the true time, read from a file once a second. It starts 20
# seconds before an hour, so that the first round already sounds the gong (whose output then
# stays open) and later rounds find nothing new to load.
start_offset=$((3600 - $(date +%s) % 3600 - 20))
echo "+$start_offset" >"$work/offset"
leap() {
    local offset=$start_offset
    while sleep 5; do
        offset=$((offset + 240))
        echo "+$offset" >"$work/offset.new" && mv "$work/offset.new" "$work/offset"
    done
}
leap &
pids+=($!)
# A sanitized build must accept the time-shifting library loaded before its runtime.
(cd "$work/clock" && LD_PRELOAD=$faketime_library FAKETIME_TIMESTAMP_FILE="$work/offset" \
    FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1 GST_TRACERS=leaks GST_LEAKS_TRACER_SIG=1 \
    GST_DEBUG=GST_TRACER:7,*:2 GST_DEBUG_NO_COLOR=1 GST_DEBUG_FILE="$work/gst.log" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    exec "$program" >"$work/clock.log" 2>&1) &
clock=$!
pids+=($clock)
for _ in $(seq 100); do # the face, not another window of the program's name
    for window in $(xdotool search --all --onlyvisible --pid "$clock" --name '^Chronella$' 2>/dev/null); do
        xdotool getwindowgeometry "$window" | grep -q 'Geometry: 160x75' && break 2
    done
    sleep 0.2
done
sleep 2

alive() { kill -0 "$clock" 2>/dev/null || { log "FAIL: the clock ended"; tail -20 "$work/clock.log"; exit 1; }; }
send() { (cd "$work/clock" && "$program" --send "$1") || log "macro refused: $1"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click "$3" || true; sleep 0.5; }
shown() { # waits for the window of this title; its id
    for _ in $(seq 50); do
        xdotool search --all --onlyvisible --pid "$clock" --name "^$1\$" 2>/dev/null | head -1 | grep . &&
            return 0
        sleep 0.2
    done
    log "no window \"$1\" opened"
    return 1
}
gone() { ! xdotool search --all --onlyvisible --pid "$clock" --name "^$1\$" >/dev/null 2>&1; }
# A dialog the last click opened, closed with Escape. While it settles the focus may move away
# from it, and a message box of the clock blocks it: the box is closed and the key sent again
# until the dialog is gone.
dismiss() {
    local id
    id=$(shown "$1") || return 1
    for _ in $(seq 20); do
        close_boxes
        xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key Escape || true
        for _ in $(seq 10); do
            gone "$1" && return 0
            sleep 0.2
        done
    done
    log "window \"$1\" stayed open"
    return 1
}
menu() { # the mode menu, then these keys in it
    click 30 5 3
    sleep 0.5
    xdotool key --delay 150 "$@" || true
    sleep 0.5
}
# The options dialog opens with a middle click on the face; Escape cancels it. The dialogs open
# over the face, so nothing clicks the face while one is open.
options() { click 30 5 2 && dismiss "Chronella Options"; }
# In the Media Player mode the eject button opens the playlist editor.
playlist_editor() { gone "Chronella Options" && click 9 64 1 && dismiss "Playlist"; }
stop() {
    gdbus call --session --dest org.mpris.MediaPlayer2.chronella --object-path /org/mpris/MediaPlayer2 \
        --method org.mpris.MediaPlayer2.Player.Stop >/dev/null || log "MPRIS Stop refused"
}
# Waits until the players have let go of what they played: descriptors and threads unchanged for
# ten seconds (pooled threads end a while after their last task), a minute at the most.
settle() {
    local last="" now same=0
    for _ in $(seq 60); do
        now="$(fds) $(threads)"
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 10 ] && return 0
        else
            same=0
            last=$now
        fi
        sleep 1
    done
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' /proc/"$clock"/status; }
# The part of it that is the program's own, not pages of the libraries' files.
anon_kib() { awk '/^RssAnon:/ { print $2 }' /proc/"$clock"/status; }
threads() { awk '/^Threads:/ { print $2 }' /proc/"$clock"/status; }
fds() { ls /proc/"$clock"/fd | wc -l; }
# The GStreamer objects alive: the leak tracer lists them in the debug file on SIGUSR1.
gst_objects() {
    local from
    from=$(($(stat -c %s "$work/gst.log" 2>/dev/null || echo 0) + 1))
    kill -USR1 "$clock"
    sleep 2
    tail -c +"$from" "$work/gst.log" | grep -ac 'object-alive' || true
}

# A message box of the clock (a file it could not play) is counted and closed; any fails the run.
boxes=0
close_boxes() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$clock" --name '^Chronella$' 2>/dev/null); do
        xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL || continue
        boxes=$((boxes + 1))
        log "a message box is open"
        xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key Return || true
        sleep 0.5
    done
}

# A round: about one pass of the list, with mode switches and single files by remote control
# on the way; then the list is stopped and, with the clock idle, the options dialog and the
# playlist editor are opened and closed before the clock is measured.
# An MP3 or MP2 file plays about ten seconds, for the end of its last frame is waited for.
round_seconds=$((items * 8 + 30))
[ "$round_seconds" -gt 1200 ] && round_seconds=1200
end=$((SECONDS + seconds))
round=0
fail=0
printf 'round  RSS KiB  anonymous  fds  threads  GStreamer objects alive (idle)\n' >"$work/figures"
while [ $SECONDS -lt "$end" ] || [ $round -lt 2 ]; do
    round=$((round + 1))
    log "round $round: the list of $items files"
    send "m3u $list"
    round_end=$((SECONDS + round_seconds))
    step=0
    while [ $SECONDS -lt $round_end ]; do
        alive
        sleep 20
        step=$((step + 1))
        close_boxes
        if [ $((step % 2)) -eq 0 ]; then
            menu Down Down Return      # Stopwatch
            menu Down Down Down Return # Timer
            menu Down Return           # Alarm
            menu Up Up Up Return       # back to the Media Player
        else
            send "mmd $media/tone$((step % files_per_kind)).mp3"
            sleep 4
            send "m3u $list"
        fi
    done
    alive
    stop
    # The player keeps its last file open (a MIDI file's sound font, a video's window): a short
    # wave file played to its end leaves the same behind every round.
    send "mmd $media/gong.wav"
    sleep 6
    close_boxes
    if [ "${SOAK_DIALOGS:-1}" = 1 ]; then
        # The toolkit's style caches the options dialog's pictures, up to a limit it reaches
        # after some forty openings: the first round fills it before anything is measured.
        opens=1
        [ $round -eq 1 ] && opens=40
        for _ in $(seq $opens); do options || true; done
        playlist_editor || true
        close_boxes
    fi
    settle
    alive
    # What a round leaves behind stays through ten seconds; the gong, which may sound meanwhile,
    # does not: the least of ten readings counts.
    f=$(fds) t=$(threads)
    for _ in $(seq 10); do
        sleep 1
        n=$(fds)
        if [ "$n" -lt "$f" ]; then f=$n; fi
        n=$(threads)
        if [ "$n" -lt "$t" ]; then t=$n; fi
    done
    r=$(rss_kib) a=$(anon_kib) g=$(gst_objects)
    printf '%5d  %7d  %9d  %3d  %7d  %d\n' "$round" "$r" "$a" "$f" "$t" "$g" | tee -a "$work/figures"
    if [ $round -eq 1 ]; then
        r1=$r f1=$f t1=$t g1=$g
    else
        # Memory is judged in runs of an hour or more: in the first minutes each round still
        # fills caches (the sound server's, fonts, the decoders' first files).
        if [ "$seconds" -ge 3600 ] && [ $((r - r1)) -ge 1024 ]; then
            log "FAIL: memory grew by $((r - r1)) KiB"
            fail=1
        fi
        # Fewer is no fault: a pooled thread of the first round may end only later.
        [ "$f" -le "$f1" ] || { log "FAIL: $f file descriptors, $f1 after round 1"; fail=1; }
        [ "$t" -le "$t1" ] || { log "FAIL: $t threads, $t1 after round 1"; fail=1; }
        [ "$g" -le "$g1" ] || { log "FAIL: $g GStreamer objects alive, $g1 after round 1"; fail=1; }
    fi
done
cat "$work/figures"
printf 'soak %s h, %d rounds, %d files; wall clock leapt %s days\n' "$hours" "$round" "$items" \
    "$(awk -v s="$(sed 's/+//' "$work/offset")" -v f="$start_offset" \
        'BEGIN { printf "%.1f", (s - f) / 86400 }')"
[ $boxes -eq 0 ] || { log "FAIL: $boxes message boxes"; fail=1; }
[ $fail -eq 0 ] && echo PASS || { echo FAIL; exit 1; }
