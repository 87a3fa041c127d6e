#!/usr/bin/env bash
# Runs each named libFuzzer target of BUILD_DIR for SECONDS seconds (convert four times as
# long), starting from the seed corpus in fuzz/corpus/<target>. New inputs go to
# BUILD_DIR/corpus/<target>, crashing ones to BUILD_DIR/artifacts. Fails on the first target that finds a crash or a broken property.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS TARGET...
set -euo pipefail
build=$1
seconds=$2
shift 2
for target in "$@"; do
    # The convert target checks each input against the rule-by-rule reference in both flavours
    # and both code pages and parses every output: some seventy runs a second where the others
    # make thousands, so it gets four times the time to explore as much.
    budget=$seconds
    if [ "$target" = convert ]; then
        budget=$((seconds * 4))
    fi
    work="$build/corpus/$target"
    mkdir -p "$work" "$build/artifacts"
    log="$build/$target.log"
    if ! "$build/fuzz/morvane_${target}_fuzzer" -max_total_time="$budget" -timeout=20 \
        -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/$target-" \
        "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz: $target FAILED (log: $log, input: $build/artifacts/)"
        exit 1
    fi
    runs=$(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' || echo "?")
    echo "fuzz: $target ok, $runs runs in ${budget} s"
done
