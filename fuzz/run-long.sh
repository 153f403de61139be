#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target for HOURS and keeps the new inputs it finds, to start from next time.
#   fuzz/run-long.sh TARGET HOURS [CORPUS]
# CORPUS defaults to ~/.cache/chronella-fuzz/TARGET, findings go to CORPUS/../findings; the fuzz
# build is build-fuzz unless CHRONELLA_FUZZ_BUILD names another.
set -euo pipefail
source "$(dirname "$0")/targets.sh"
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET HOURS [CORPUS]; targets: ${fuzz_targets[*]}" >&2
    exit 2
fi
target=$1
hours=$2
corpus=${3:-${XDG_CACHE_HOME:-$HOME/.cache}/chronella-fuzz/$target}
build=${CHRONELLA_FUZZ_BUILD:-$fuzz_source/../build-fuzz}
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
run_fuzz "$build" "$target" "$seconds" "$corpus" "$(dirname "$corpus")/findings"
