#!/usr/bin/env bash
# Checks the layers' rules that the compiler does not: each layer includes only those below
# it, the engine's inner folders are its own, and threads are started in one place.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0
# forbid LAYER PATTERN WHY: no source file of LAYER includes a header matching PATTERN, which
# closes the group it is put in ("a|b)/" for a header under a/ or b/).
forbid() {
    local found
    found=$(git ls-files "$1" | grep -E '\.(h|cpp)$' | xargs grep -lE "#include \"($2" || true)
    if [[ -n $found ]]; then
        echo "$3:" $found
        failed=1
    fi
}
forbid platform 'engine|presets|cli|ui)/' "platform includes a layer above it"
forbid engine 'platform|presets|cli|ui)/' "the engine includes a layer above it"
forbid presets 'cli|ui)/' "presets includes a layer above it"
forbid cli 'ui|web)/' "the command line includes the window or the page"
forbid ui 'cli|web)/' "the window includes the command line or the page"
forbid web 'cli|ui)/' "the page includes the command line or the window"
# The engine's public face is engine/*.h and engine/text/; its inner folders are its own.
for layer in platform presets cli ui web; do
    forbid "$layer" 'engine/(lua|modern|templates|xmp|lrtemplate))/' "$layer includes the engine's inner headers"
done
threads=$(git ls-files engine presets cli platform ui web | grep -E '\.(h|cpp)$' |
    xargs grep -lE "std::thread|std::jthread|std::async|condition_variable|CreateThread|_beginthread|QThread" || true)
if [[ $threads != "platform/ordered_pipeline.h" ]]; then
    echo "threads are started outside platform/ordered_pipeline.h:" $threads
    failed=1
fi
# The window's logic is the same for every toolkit: it names none, nor the system.
forbid ui/core 'ui/(qt|win32)|platform/win32)/' "the window's logic includes a view"
found=$(git ls-files ui/core | grep -E '\.(h|cpp)$' | xargs grep -lE '#include <(Q|windows\.h)' || true)
if [[ -n $found ]]; then
    echo "the window's logic includes a toolkit or the system:" $found
    failed=1
fi
# The engine turns bytes into bytes: no system header.
found=$(git ls-files engine | grep -E '\.(h|cpp)$' |
    xargs grep -lE '#include <(windows\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|io\.h|direct\.h|sys/)' || true)
if [[ -n $found ]]; then
    echo "the engine includes a system header:" $found
    failed=1
fi
# Presets are converted and written by the one batch (presets/preset_batch.h), never by the
# front ends themselves.
found=$(git ls-files cli ui web | grep -E '\.(h|cpp)$' |
    xargs grep -lE '\b(ConvertPresetFile|WriteConvertedPreset|ReadPresetForConversion|WriteWholeFile|WriteNewFile)\(' || true)
if [[ -n $found ]]; then
    echo "a front end converts or writes presets outside the batch:" $found
    failed=1
fi
exit $failed
