#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of the fuzz build for 20 seconds over its seeds, two at a time, and
# fails when any of them finds something. New inputs are thrown away; findings are kept in
# BUILD/fuzz/findings. The mutations start from a fixed seed, so a test run repeats the last one's
# inputs (as far as 20 s reach) and fails only on what the code, not chance, brings.
#   fuzz/smoke.sh BUILD
set -uo pipefail
source "$(dirname "$0")/targets.sh"
build=$1
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Two targets at a time, one for each core; each report is printed whole once its target ends.
smoke() { # smoke TARGET: 0 when the target found nothing
    if run_fuzz "$build" "$1" 20 "$corpus/$1" "$build/fuzz/findings" -seed=1 \
        >"$corpus/$1.log" 2>&1; then
        touch "$corpus/$1.passed"
    fi
}
report() { # report TARGET
    echo "== $1"
    if [ ! -e "$corpus/$1.passed" ]; then
        tail -n 60 "$corpus/$1.log"
        failed+=("$1")
    fi
    grep -E '^stat::number_of_executed_units|cov:' "$corpus/$1.log" | tail -n 2
}
failed=()
for ((i = 0; i < ${#fuzz_targets[@]}; i += 2)); do
    pair=("${fuzz_targets[@]:i:2}")
    for target in "${pair[@]}"; do smoke "$target" & done
    wait
    for target in "${pair[@]}"; do report "$target"; done
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets with findings: ${failed[*]} (inputs in $build/fuzz/findings)" >&2
    exit 1
fi
