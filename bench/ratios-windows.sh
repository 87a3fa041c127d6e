#!/usr/bin/env bash
# The Windows build's batch target under Wine: 2,000 typical presets converted by
# morvane-cli.exe against xcopy of the same files under the same Wine, run in turn, medians of
# five. Prints the ratio with "ok" or "short".
# Usage: bench/ratios-windows.sh MINGW_BUILD_DIR
set -euo pipefail
build=$1
cli="$PWD/$build/cli/morvane-cli.exe"
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
fi
data=$(mktemp -d "${TMPDIR:-/tmp}/morvane-windows-ratios-XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$data"' EXIT
mkdir "$data/batch"
for ((i = 0; i < 2000; i++)); do
    cp "examples/Warm Evening.lrtemplate" "$data/batch/Preset $i.lrtemplate"
done

# seconds COMMAND...: the wall time of one run.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f\n", end - start }'
}
middle() {
    printf '%s\n' "$@" | sort -g | sed -n "$(($# / 2 + 1))p"
}

cd "$data"
# Wine's own start-up, once, outside the figures.
wine xcopy /? >/dev/null 2>&1 || true
copies=()
converts=()
for ((run = 0; run < 5; run++)); do
    rm -rf copy out
    mkdir copy out
    copies+=("$(seconds wine xcopy /Q /Y /I batch copy)")
    converts+=("$(seconds wine "$cli" convert -q -o out batch)")
done
copy=$(middle "${copies[@]}")
convert=$(middle "${converts[@]}")
echo "2,000 presets under Wine: xcopy ${copy}s, morvane-cli.exe convert ${convert}s"
awk -v measured="$convert" -v floor="$copy" 'BEGIN {
    ratio = measured / floor
    printf "%-58s %6.2fx (at most %.1fx)  %s\n", "2,000 presets under Wine: convert / xcopy", ratio, 1.5,
        ratio <= 1.5 ? "ok" : "short"
}'
