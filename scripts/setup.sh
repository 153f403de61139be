#!/usr/bin/env bash
# Installs what Chronella needs on Debian 12, builds it, and then starts the clock or runs
# every test headless.
#   scripts/setup.sh run [chronella options]   build and start the clock
#   scripts/setup.sh test                      build and run all tests, then again sanitized,
#                                              then a short run of every fuzz target
#   scripts/setup.sh build                     install and build only
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    # toolchain and test frameworks
    g++ cmake ninja-build pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev
    # fuzzing: clang's libFuzzer
    clang libfuzzer-14-dev
    # window and D-Bus
    qt6-base-dev libgl-dev libxkbcommon-dev
    # sound, mixer, media, CD and MPEG decoding
    libasound2-dev libasound2-plugins libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good libcdio-dev libcdio-paranoia-dev
    libmpg123-dev
    # file devices: MIDI synthesis with a General MIDI soundfont, MPEG video, the video window
    gstreamer1.0-plugins-bad fluid-soundfont-gm gstreamer1.0-libav gstreamer1.0-x libx11-dev
    # headless test tools: X server, input driving, sound server, fixtures, reference clock
    xvfb xauth xdotool x11-apps dclock pulseaudio pulseaudio-utils lame sox mpg123 dbus twolame
    gstreamer1.0-tools
    # a small window manager that minimises and restores windows under Xvfb
    twm
    # the desktop file's validator
    desktop-file-utils
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

configure() { # configure DIR [cmake options]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() { # build DIR [cmake options]
    configure "$@"
    cmake --build "$1"
}

run_tests() { # run_tests DIR
    # Xvfb serves the whole-program tests; widget tests use Qt's offscreen platform.
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$1" --output-on-failure --timeout 300 -j2
}

install_missing
case "${1:-run}" in
run)
    shift || true
    configure build
    # The clock's target brings the libraries it loads, built beside it in build/app.
    cmake --build build --target chronella
    exec build/app/chronella "$@"
    ;;
build)
    build build
    ;;
test)
    build build
    run_tests build
    build build-asan -DCHRONELLA_SANITIZE=ON -DCHRONELLA_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
        run_tests build-asan
    # Every fuzz target for 20 seconds over its seeds.
    CC=clang CXX=clang++ build build-fuzz -DCHRONELLA_FUZZ=ON
    fuzz/smoke.sh build-fuzz
    ;;
*)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
