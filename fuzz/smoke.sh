#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of the fuzz build for 20 seconds over its seeds, one after another, and
# fails when any of them finds something. New inputs are thrown away; findings are kept in
# BUILD/fuzz/findings. The mutations start from a fixed seed, so a test run repeats the last one's
# inputs (as far as 20 s reach) and fails only on what the code, not chance, brings.
#   fuzz/smoke.sh BUILD
set -uo pipefail
source "$(dirname "$0")/targets.sh"
build=$1
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
failed=()
for target in "${fuzz_targets[@]}"; do
    echo "== $target"
    if ! run_fuzz "$build" "$target" 20 "$corpus/$target" "$build/fuzz/findings" -seed=1 \
        >"$corpus/$target.log" 2>&1; then
        tail -n 60 "$corpus/$target.log"
        failed+=("$target")
    fi
    grep -E '^stat::number_of_executed_units|cov:' "$corpus/$target.log" | tail -n 2
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets with findings: ${failed[*]} (inputs in $build/fuzz/findings)" >&2
    exit 1
fi
