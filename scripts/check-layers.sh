#!/usr/bin/env bash
# Checks the layers' rules that the compiler does not: each layer includes only those below
# it, the engine's inner folders are its own, and threads are started in one place.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0
# forbid LAYER PATTERN WHY: no source file of LAYER includes a header matching PATTERN.
forbid() {
    local found
    found=$(git ls-files "$1" | grep -E '\.(h|cpp)$' | xargs grep -lE "#include \"($2)" || true)
    if [[ -n $found ]]; then
        echo "$3:" $found
        failed=1
    fi
}
forbid platform 'engine|presets|cli|ui)/' "platform includes a layer above it"
forbid engine 'platform|presets|cli|ui)/' "the engine includes a layer above it"
forbid presets 'cli|ui)/' "presets includes a layer above it"
forbid cli 'ui)/' "the command line includes the window"
# The engine's public face is engine/*.h and engine/text/; its inner folders are its own.
for layer in platform presets cli ui; do
    forbid "$layer" 'engine/(lua|modern|templates|xmp|lrtemplate))/' "$layer includes the engine's inner headers"
done
threads=$(grep -rlE "std::thread|condition_variable" engine presets cli platform ui || true)
if [[ $threads != "platform/ordered_pipeline.h" ]]; then
    echo "threads are started outside platform/ordered_pipeline.h:" $threads
    failed=1
fi
exit $failed
