# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets and how one is run; sourced by smoke.sh and run-long.sh.
fuzz_targets=(settings_fuzz control_protocol_fuzz media_command_fuzz cue_sheet_fuzz
    mpeg_stream_fuzz playlist_fuzz control_macro_fuzz)
fuzz_source=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# run_fuzz BUILD TARGET SECONDS CORPUS FINDINGS [LIBFUZZER OPTION...]: runs TARGET of the fuzz build BUILD, niced, for
# SECONDS over CORPUS (where new inputs go) and the build's seeds. Any crash, leak, sanitizer
# report or input taking over 2 s stops it with a nonzero status and leaves the input in FINDINGS.
run_fuzz() {
    local build=$1 target=$2 seconds=$3 corpus=$4 findings=$5
    shift 5
    local args=(-max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$findings/$target-" "$@")
    if [ -f "$fuzz_source/$target.dict" ]; then
        args+=(-dict="$fuzz_source/$target.dict")
    fi
    mkdir -p "$corpus" "$findings"
    ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS=suppressions=$fuzz_source/lsan.supp:print_suppressions=0 \
        nice -n 10 "$build/fuzz/$target" "${args[@]}" "$corpus" "$build/fuzz/seeds/$target"
}
