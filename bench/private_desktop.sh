# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks that run the real program: a desktop of the run's own in folder WORK.
#   start_private_desktop WORK SINK
# makes a home whose ALSA default device and mixer are a PulseAudio server of the run's own with
# one null sink named SINK, a runtime folder (so the clock's control socket is the run's own) and
# an X server, exports the environment that points at them, and appends the two servers' process
# ids to the array `pids`. It returns 1, having said why, when a server does not start.
start_private_desktop() {
    local work=$1 sink=$2
    mkdir -p "$work/home" "$work/xdg" "$work/pulse"
    chmod 700 "$work/xdg"
    printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$work/home/.asoundrc"
    echo "autospawn = no" >"$work/pulse/client.conf"
    export HOME=$work/home XDG_RUNTIME_DIR=$work/xdg PULSE_RUNTIME_PATH=$work/pulse
    export PULSE_STATE_PATH=$work/pulse/state PULSE_CLIENTCONFIG=$work/pulse/client.conf
    export PULSE_SERVER=unix:$work/pulse/native
    unset XDG_CONFIG_HOME

    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        --load="module-null-sink sink_name=$sink" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
        >"$work/pulse.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    if ! pactl info >/dev/null 2>&1; then
        echo "the sound server does not start: $(cat "$work/pulse.log")" >&2
        return 1
    fi

    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ ! -s "$work/display" ]; then
        echo "the X server does not start" >&2
        return 1
    fi
    export DISPLAY=:$(head -1 "$work/display")
}
