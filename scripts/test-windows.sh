#!/usr/bin/env bash
# Cross-builds Morvane.exe, morvane-cli.exe and their tests for 64-bit Windows with MinGW-w64,
# then runs them under Wine twice: with a single-byte ANSI code page (an English locale) and
# with code page 936 (a Simplified Chinese locale). Last, it drives the real Morvane.exe from
# outside on a virtual screen (scripts/test-windows-window.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-mingw
scripts/build-windows.sh Morvane morvane-cli morvane_engine_tests morvane_presets_tests \
    morvane_ui_core_tests morvane_print_code_page morvane_window_probe

# A Wine prefix of our own, created on first use; no Mono or Gecko prompts, no debug output.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix (first start)..."
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w
fi

# Wine names files on the Linux side in the locale's character set, so the Chinese run needs a
# real zh_CN.UTF-8 locale; it is compiled into the build folder (no system change needed).
if [ ! -d "$build/locale/zh_CN.UTF-8" ]; then
    mkdir -p "$build/locale"
    localedef -i zh_CN -f UTF-8 "$build/locale/zh_CN.UTF-8"
fi
english=(env LC_ALL=C.UTF-8 LANG=C.UTF-8)
chinese=(env LOCPATH="$PWD/$build/locale" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)

native_cli=build/cli/morvane-cli
if [ ! -x "$native_cli" ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build build -j"$(nproc)" --target morvane-cli
fi

# Runs one test program under Wine in the locale `locale` names, prints its totals, and fails
# when a test failed.
run_tests() {
    local -n locale=$1
    local exe=$2 log
    log=$(mktemp)
    if ! "${locale[@]}" wine "$build/tests/$exe.exe" --gtest_brief=1 >"$log" 2>&1; then
        cat "$log"
        echo "test-windows: $exe FAILED"
        return 1
    fi
    echo "  $exe: $(grep -E '^\[==========\]' "$log" | tail -1 | sed 's/\[==========\] //')," \
        "$(grep -E '^\[  PASSED  \]' "$log" | sed 's/\[  PASSED  \] //')" \
        "$(grep -E '^\[  SKIPPED \]' "$log" | sed 's/\[  SKIPPED \] /skipped /' || true)"
    rm -f "$log"
}

# Converts the examples with the Windows program and with the native one; both must write the
# same bytes. `names` are the example presets this code page can name.
smoke() {
    local -n locale=$1
    local code_page_option=$2
    shift 2
    local out_win out_native
    out_win=$(mktemp -d)
    out_native=$(mktemp -d)
    local sources=()
    for name in "$@"; do
        sources+=("examples/$name.lrtemplate")
    done
    for flavour in old new; do
        "${locale[@]}" wine "$build/cli/morvane-cli.exe" convert --flavour "$flavour" \
            -o "$out_win" "${sources[@]}" >/dev/null 2>&1
        "$native_cli" convert --flavour "$flavour" --code-page "$code_page_option" -o "$out_native" \
            "${sources[@]}" >/dev/null 2>&1
        for name in "$@"; do
            cmp "$out_win/$name.xmp" "$out_native/$name.xmp"
        done
    done
    # And the other way: a Camera Raw preset back into a Lightroom preset.
    "${locale[@]}" wine "$build/cli/morvane-cli.exe" convert --flavour lrtemplate \
        -o "$out_win" tests/data/lrtemplate/gradient.xmp >/dev/null 2>&1
    "$native_cli" convert --flavour lrtemplate -o "$out_native" \
        tests/data/lrtemplate/gradient.xmp >/dev/null 2>&1
    cmp "$out_win/gradient.lrtemplate" "$out_native/gradient.lrtemplate"
    echo "  morvane-cli.exe: $# example presets converted in both flavours, and a Camera Raw" \
        "preset back to .lrtemplate, identical to Linux"
    rm -rf "$out_win" "$out_native"
}

check_code_page() {
    local -n locale=$1
    local expected=$2 reported
    reported=$("${locale[@]}" wine "$build/tests/morvane_print_code_page.exe" | tr -d '\r')
    echo "  $reported"
    if [[ "$reported" != "ANSI code page $expected "* ]]; then
        echo "test-windows: expected code page $expected"
        return 1
    fi
}

echo "Windows build under Wine, English locale:"
check_code_page english 1252
run_tests english morvane_engine_tests
run_tests english morvane_presets_tests
run_tests english morvane_ui_core_tests
smoke english system "Warm Evening" "Crisp Black and White"

echo "Windows build under Wine, Simplified Chinese locale:"
check_code_page chinese 936
run_tests chinese morvane_engine_tests
run_tests chinese morvane_presets_tests
run_tests chinese morvane_ui_core_tests
smoke chinese 936 "Warm Evening" "Crisp Black and White" "柔和胶片"
echo "Names any script spells, whatever the code page (wide functions, UTF-8 inside):"
# A Chinese folder holding a Chinese and an accented name, on the English and the Chinese code
# page; names reach a pipe in UTF-8.
names=$(mktemp -d)
cli_exe="$PWD/$build/cli/morvane-cli.exe"
mkdir "$names/预设"
cp "examples/柔和胶片.lrtemplate" "examples/Warm Evening.lrtemplate" "$names/预设/"
cp "examples/Warm Evening.lrtemplate" "$names/预设/Café.lrtemplate"
for locale_name in english chinese; do
    declare -n locale=$locale_name
    listed=$(cd "$names" && "${locale[@]}" wine "$cli_exe" list 预设 2>&1 |
        tr -d '\r' | LC_ALL=C sort) || true
    if [ "$listed" != "$(ls "$names/预设" | LC_ALL=C sort)" ]; then
        echo "test-windows: morvane-cli.exe list 预设 ($locale_name) gave: $listed"
        exit 1
    fi
    mkdir "$names/输出"
    (cd "$names" && "${locale[@]}" wine "$cli_exe" convert -o 输出 预设 \
        >/dev/null 2>&1)
    if [ "$(ls "$names/输出" | LC_ALL=C sort)" != "$(printf '%s\n' Café.xmp 'Warm Evening.xmp' 柔和胶片.xmp)" ]; then
        echo "test-windows: morvane-cli.exe convert 预设 ($locale_name) wrote: $(ls "$names/输出")"
        exit 1
    fi
    rm -rf "$names/输出"
    echo "  $locale_name: 预设 lists and converts Café, Warm Evening and 柔和胶片"
done
rm -rf "$names"
wineserver -k 2>/dev/null || true

echo "Archives, long paths, killed runs and GBK text (morvane-cli.exe):"
scripts/test-windows-files.sh "$build" "$native_cli"
wineserver -k 2>/dev/null || true

echo "Morvane.exe driven from outside, Simplified Chinese locale:"
scripts/with-xvfb.sh scripts/test-windows-window.sh "$build" "$native_cli"
wineserver -k 2>/dev/null || true
echo "test-windows: ok"
