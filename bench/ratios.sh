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
# The data just made is put on disk before anything is timed: its writing back would otherwise
# run beside the first measurements, on the same two cores.
sync

# compare RUNS PREPARE FLOOR MEASURED: FLOOR and MEASURED name arrays holding a command each.
# Runs PREPARE (untimed, may be ":") then the floor command, PREPARE then the measured one,
# RUNS times in turn, so that a busy spell on this shared machine weighs on both alike;
# prints the median wall time and median peak memory (KiB) of the floor, then of the measured.
compare() {
    local runs=$1 prepare=$2
    local -n floor_command=$3 measured_command=$4
    local floor_times=() floor_memories=() times=() memories=() line
    for ((i = 0; i < runs; i++)); do
        eval "$prepare"
        line=$("$measure" "${floor_command[@]}")
        floor_times+=("${line% *}")
        floor_memories+=("${line#* }")
        eval "$prepare"
        line=$("$measure" "${measured_command[@]}")
        times+=("${line% *}")
        memories+=("${line#* }")
    done
    echo "$(middle "${floor_times[@]}") $(middle "${floor_memories[@]}")" \
        "$(middle "${times[@]}") $(middle "${memories[@]}")"
}

# middle VALUE...: the median.
middle() {
    printf '%s\n' "$@" | sort -g | sed -n "$(($# / 2 + 1))p"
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
# Each run begins with nothing of the last one's left to write back.
fresh="rm -rf '$out' '$copy'; mkdir -p '$out' '$copy'; sync"

big_cp_command=(cp "$data/big.lrtemplate" "$copy/")
big_convert_command=("$cli" convert --flavour old -o "$out" "$data/big.lrtemplate")
read -r big_cp _ big_convert _ < <(compare 7 "$fresh" big_cp_command big_convert_command)
big_modern_command=("$cli" convert --flavour modern -o "$out" "$data/big.lrtemplate")
read -r big_modern_cp _ big_modern _ < \
    <(compare 5 "$fresh" big_cp_command big_modern_command)

batch_cp_command=(cp -r "$data/batch/." "$copy/")
batch_convert_command=("$cli" convert --flavour old -o "$out" "$data/batch")
one_convert_command=("$cli" convert --flavour old -o "$out" "$data/batch/Preset 0.lrtemplate")
read -r batch_cp _ batch_convert batch_memory < \
    <(compare 5 "$fresh" batch_cp_command batch_convert_command)
read -r _ one_memory _ _ < <(compare 5 "$fresh" one_convert_command one_convert_command)
# peak_ratio FILE [FLAVOUR]: a conversion's peak memory (modern unless told) and the file's
# size, in KiB.
peak_ratio() {
    local command=("$cli" convert --flavour "${2:-modern}" -o "$out" "$1") line memories=()
    for ((i = 0; i < 3; i++)); do
        eval "$fresh"
        line=$("$measure" "${command[@]}")
        memories+=("${line#* }")
    done
    echo "$(middle "${memories[@]}") $(($(stat -c %s "$1") / 1024))"
}
read -r numbers_memory numbers_size < <(peak_ratio "$data/numbers.lrtemplate")
read -r empty_memory empty_size < <(peak_ratio "$data/empty-tables.lrtemplate")
read -r digits_memory digits_size < <(peak_ratio "$data/one-digits.lrtemplate")
read -r nested_memory nested_size < <(peak_ratio "$data/nested-look.lrtemplate")
read -r brush_memory brush_size < <(peak_ratio "$data/brush.xmp" lrtemplate)
batch_modern_command=("$cli" convert --flavour modern -o "$out" "$data/batch")
read -r batch_old _ batch_modern _ < \
    <(compare 5 "$fresh" batch_convert_command batch_modern_command)
# A pack as sold, two brush-painted effects among its presets, in the default flavour against
# copying it.
pack_cp_command=(cp -r "$data/pack/." "$copy/")
pack_modern_command=("$cli" convert -o "$out" "$data/pack")
read -r pack_cp _ pack_modern _ < <(compare 7 "$fresh" pack_cp_command pack_modern_command)

# Converting a pack again into the folder that holds its outputs (each one replaced) against
# converting it into an empty folder; and cp the same two ways, for the file system's own cost
# of replacing files. Everything written is put on disk before each run (untimed), so that
# neither pays for the writing the other left.
first="$data/first"
again="$data/again"
"$cli" convert --flavour modern -o "$again" --mkdir "$data/batch" >/dev/null
first_run_command=("$cli" convert --flavour modern -o "$first" "$data/batch")
re_run_command=("$cli" convert --flavour modern -o "$again" "$data/batch")
read -r first_run _ re_run _ < \
    <(compare 5 "rm -rf '$first'; mkdir -p '$first'; sync" first_run_command re_run_command)
cp_into_empty_command=(cp -r "$again/." "$copy/")
cp_over_command=(cp -r "$again/." "$first/")
read -r cp_into_empty _ cp_over _ < \
    <(compare 3 "rm -rf '$copy'; mkdir -p '$copy'; sync" cp_into_empty_command cp_over_command)

# The way back to .lrtemplate against the forward modern conversion, per byte read: the 5,000
# presets' modern outputs against the presets themselves.
back_command=("$cli" convert --flavour lrtemplate -o "$out" "$again")
read -r forward _ back _ < <(compare 5 "$fresh" batch_modern_command back_command)
forward_bytes=$(du -sb "$data/batch" | cut -f1)
back_bytes=$(du -sb "$again" | cut -f1)

export QT_QPA_PLATFORM=offscreen
empty_start_command=("$build/bench/morvane_empty_qt_app")
morvane_start_command=("$build/bench/morvane_startup_probe")
read -r empty_start _ morvane_start _ < \
    <(HOME="$data/home" compare 9 : empty_start_command morvane_start_command)

echo
echo "1,000,000-line preset: cp ${big_cp}s, convert --flavour old ${big_convert}s;" \
    "cp ${big_modern_cp}s, convert --flavour modern ${big_modern}s"
echo "5,000 presets: convert --flavour old ${batch_old}s, convert --flavour modern ${batch_modern}s"
echo "a pack of 513 presets, two of them brushed: cp ${pack_cp}s, convert ${pack_modern}s"
echo "5,000 presets: cp ${batch_cp}s, convert --flavour old ${batch_convert}s;" \
    "peak memory ${batch_memory} KiB (one preset: ${one_memory} KiB)"
echo "modern, peak memory: ${numbers_memory} KiB for ${numbers_size} KiB of numbers," \
    "${empty_memory} KiB for ${empty_size} KiB of empty tables," \
    "${digits_memory} KiB for ${digits_size} KiB of one-digit numbers," \
    "${nested_memory} KiB for ${nested_size} KiB of nested look tables"
echo "lrtemplate, peak memory: ${brush_memory} KiB for ${brush_size} KiB of a brush stroke"
echo "start-up: empty Qt Widgets program ${empty_start}s, Morvane ${morvane_start}s"
echo "5,000 presets, modern: first run ${first_run}s, again over its outputs ${re_run}s;" \
    "their outputs: cp into an empty folder ${cp_into_empty}s, over the same files ${cp_over}s"
echo "5,000 presets: forward modern ${forward}s for ${forward_bytes} bytes," \
    "back to .lrtemplate ${back}s for ${back_bytes} bytes"
report "1,000,000-line preset: convert --flavour old / cp" "$big_convert" "$big_cp" 10
report "1,000,000-line preset: convert --flavour modern / cp" "$big_modern" "$big_modern_cp" 10
report "5,000 presets: convert --flavour old FOLDER / cp into an empty folder" "$batch_convert" \
    "$batch_cp" 1.5
report "5,000 presets: modern / old flavour" "$batch_modern" "$batch_old" 1.3
report "a pack of 513 presets, two brushed: convert / cp into an empty folder" "$pack_modern" \
    "$pack_cp" 1.5
report "5,000 presets: peak memory / converting one preset" "$batch_memory" "$one_memory" 2
report "modern, 20 MB table of numbers: peak memory / file size" "$numbers_memory" "$numbers_size" 10
report "modern, 15 MB of empty tables: peak memory / file size" "$empty_memory" "$empty_size" 10
report "modern, 20 MB of one-digit numbers: peak memory / file size" "$digits_memory" \
    "$digits_size" 10
report "modern, 15 MB of nested look tables: peak memory / file size" "$nested_memory" \
    "$nested_size" 10
report "lrtemplate, 9 MB brush stroke (.xmp): peak memory / file size" "$brush_memory" \
    "$brush_size" 10
report "start-up with the list filled / empty Qt Widgets program" "$morvane_start" "$empty_start" 1.5
report "5,000 presets, modern: again over its outputs / first run" "$re_run" "$first_run" 1.5
report ".lrtemplate direction / forward modern, per byte read" \
    "$(awk -v t="$back" -v b="$back_bytes" 'BEGIN { print t / b }')" \
    "$(awk -v t="$forward" -v b="$forward_bytes" 'BEGIN { print t / b }')" 1.0
