#!/usr/bin/env bash
# Whole-process performance targets, each printed with its measured ratio and "ok" or
# "short". Every figure is the median of several runs.
# Usage: bench/ratios.sh BUILD_DIR
set -euo pipefail
build=$1
measure="$build/bench/morvane_measure"
cli="$build/cli/morvane-cli"
data=$(mktemp -d "${TMPDIR:-/tmp}/morvane-ratios-XXXXXX")
trap 'rm -rf "$data"' EXIT

echo "Making the benchmark data in $data ..."
"$build/bench/morvane_make_bench_data" "$data"

# median RUNS PREPARE COMMAND...: runs PREPARE (untimed, may be ":") then COMMAND, RUNS times;
# prints the median wall time and the median peak memory (KiB).
median() {
    local runs=$1 prepare=$2
    shift 2
    local times=() memories=() line
    for ((i = 0; i < runs; i++)); do
        eval "$prepare"
        line=$("$measure" "$@")
        times+=("${line% *}")
        memories+=("${line#* }")
    done
    local middle=$((runs / 2))
    echo "$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$((middle + 1))p")" \
        "$(printf '%s\n' "${memories[@]}" | sort -g | sed -n "$((middle + 1))p")"
}

# report LABEL MEASURED FLOOR LIMIT
report() {
    awk -v label="$1" -v measured="$2" -v floor="$3" -v limit="$4" 'BEGIN {
        ratio = measured / floor
        printf "%-58s %6.2fx (at most %.1fx)  %s\n", label, ratio, limit,
            ratio <= limit ? "ok" : "short"
    }'
}

out="$data/out"
copy="$data/copy"
fresh="rm -rf '$out' '$copy'; mkdir -p '$out' '$copy'"

read -r big_cp _ < <(median 7 "$fresh" cp "$data/big.lrtemplate" "$copy/")
read -r big_convert _ < <(median 7 "$fresh" "$cli" convert -o "$out" "$data/big.lrtemplate")

read -r batch_cp _ < <(median 5 "$fresh" cp -r "$data/batch/." "$copy/")
read -r batch_convert batch_memory < <(median 5 "$fresh" "$cli" convert -o "$out" "$data/batch")
read -r _ one_memory < <(median 5 "$fresh" "$cli" convert -o "$out" "$data/batch/Preset 0.lrtemplate")

export QT_QPA_PLATFORM=offscreen
read -r empty_start _ < <(median 9 : "$build/bench/morvane_empty_qt_app")
read -r morvane_start _ < <(HOME="$data/home" median 9 : "$build/bench/morvane_startup_probe")

echo
echo "1,000,000-line preset: cp ${big_cp}s, convert ${big_convert}s"
echo "5,000 presets: cp ${batch_cp}s, convert ${batch_convert}s;" \
    "peak memory ${batch_memory} KiB (one preset: ${one_memory} KiB)"
echo "start-up: empty Qt Widgets program ${empty_start}s, Morvane ${morvane_start}s"
report "1,000,000-line preset: convert / cp" "$big_convert" "$big_cp" 10
report "5,000 presets: convert FOLDER / cp into an empty folder" "$batch_convert" "$batch_cp" 1.5
report "5,000 presets: peak memory / converting one preset" "$batch_memory" "$one_memory" 2
report "start-up with the list filled / empty Qt Widgets program" "$morvane_start" "$empty_start" 1.5
