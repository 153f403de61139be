# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks and scripts that run the real program: a desktop of the run's own,
# laid out as tests/private_desktop.h lays a whole-program test's (an X server on a number it
# picks itself, a PulseAudio server with one null sink, a session bus), each server's process id
# appended to the array `pids` for the caller's cleanup to end. A function returns 1, having
# said why, when its server does not start.
#   start_private_desktop WORK SINK   all three below, and a runtime folder of the run's own (so
#                                     the clock's control socket is the run's own)
#   start_x_server WORK VAR           an X server; VAR is set to its display (":N")
#   start_sound_server WORK SINK      a sound server with the null sink SINK; HOME holds an ALSA
#                                     configuration whose default device and mixer are it
#   start_session_bus WORK            a session bus, in DBUS_SESSION_BUS_ADDRESS
declare -a pids

start_private_desktop() {
    local work=$1 sink=$2 display
    mkdir -p "$work/xdg"
    chmod 700 "$work/xdg"
    export XDG_RUNTIME_DIR=$work/xdg
    start_sound_server "$work" "$sink" || return 1
    start_x_server "$work" display || return 1
    export DISPLAY=$display
    start_session_bus "$work"
}

start_x_server() {
    local work=$1 file
    file=$(mktemp "$work/display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do [ -s "$file" ] && break; sleep 0.05; done
    if [ ! -s "$file" ]; then
        echo "the X server does not start" >&2
        return 1
    fi
    printf -v "$2" ':%s' "$(head -1 "$file")"
}

start_sound_server() {
    local work=$1 sink=$2
    mkdir -p "$work/home" "$work/pulse"
    printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$work/home/.asoundrc"
    echo "autospawn = no" >"$work/pulse/client.conf"
    export HOME=$work/home PULSE_RUNTIME_PATH=$work/pulse
    export PULSE_STATE_PATH=$work/pulse/state PULSE_CLIENTCONFIG=$work/pulse/client.conf
    export PULSE_SERVER=unix:$work/pulse/native
    unset XDG_CONFIG_HOME
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        --load="module-null-sink sink_name=$sink" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
        >"$work/pulse.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "the sound server does not start: $(cat "$work/pulse.log")" >&2
    return 1
}

start_session_bus() {
    local address pid
    { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 \
        --print-pid=1 --address="unix:tmpdir=$1")
    if [ -z "$pid" ]; then
        echo "the session bus does not start" >&2
        return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS=$address
    pids+=("$pid")
}
