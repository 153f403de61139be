#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Chronella needs on Debian 12, builds it, and then starts the clock or runs
# every test headless.
#   scripts/setup.sh run [chronella options]   build and start the clock
#   scripts/setup.sh test                      build and run all tests, then again sanitized,
#                                              then a short run of every fuzz target
#   scripts/setup.sh build                     install and build everything, tests included
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the clock need.
run_packages=(
    g++ cmake ninja-build pkg-config ccache
    # window and D-Bus, on X and on Wayland
    qt6-base-dev libgl-dev libxkbcommon-dev qt6-wayland
    # sound, mixer, media, CD and MPEG decoding
    libasound2-dev libasound2-plugins libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa libcdio-dev
    libcdio-paranoia-dev
    libmpg123-dev
    # file devices: MIDI synthesis with a General MIDI soundfont, MPEG video, the video window
    gstreamer1.0-plugins-bad fluid-soundfont-gm gstreamer1.0-libav gstreamer1.0-x libx11-dev
)

# What the tests, the benchmarks and the fuzz targets add.
test_packages=(
    # test frameworks and libFuzzer
    libgtest-dev libgmock-dev libbenchmark-dev clang libfuzzer-14-dev
    # headless test tools: X server, input driving, sound server, fixtures, reference clock
    xvfb xauth xdotool x11-apps x11-utils dclock pulseaudio pulseaudio-utils lame sox mpg123 dbus
    twolame gstreamer1.0-tools
    # a small window manager that minimises and restores windows under Xvfb
    twm
    # the validators of the desktop file, the AppStream description and the Debian package
    desktop-file-utils appstream lintian
    # a headless Wayland compositor with XWayland
    weston xwayland
    # a shifted wall clock for whole-program tests at a set time of day
    faketime
    # the desktop's media controls, driven as a desktop does
    playerctl libglib2.0-bin
    # the idle benchmark stamps each clock's X requests
    strace
    # the accessibility bus and a screen reader's view of it, read from the system's Python
    at-spi2-core python3-pyatspi
)

install_missing() { # install_missing PACKAGE...
    local missing=()
    for p in "$@"; do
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
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${with_tests[@]}" "$@" >/dev/null
}

build() { # build DIR [cmake options]
    configure "$@"
    cmake --build "$1"
}

run_tests() { # run_tests DIR
    # Each whole-program test starts an X server of its own; widget tests use Qt's offscreen
    # platform. Most tests wait on the clock, the sound server or the program they drive (half a
    # core in all, two at a time), so twice as many run as there are cores. (No --test-load: ctest
    # checks the load only when a test ends, so the build's load left the soak test running alone.)
    ctest --test-dir "$1" --output-on-failure --timeout 300 -j$((2 * $(nproc)))
}

# Running the clock needs no test tools, and its build leaves out the tests and the benchmarks.
if [ "${1:-run}" = run ]; then
    install_missing "${run_packages[@]}"
    with_tests=(-DCHRONELLA_TESTS=OFF -DCHRONELLA_BENCH=OFF)
else
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    with_tests=(-DCHRONELLA_TESTS=ON -DCHRONELLA_BENCH=ON)
fi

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
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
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
