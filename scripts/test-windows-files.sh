#!/usr/bin/env bash
# The Windows command line under Wine where Windows differs from Linux: presets read from
# archives (byte-identical to the Linux build), member names in code page 936, a destination
# of over 300 characters, a batch killed outright (no temporary file left), and presets whose
# text is GBK. Run by scripts/test-windows.sh, which sets up Wine.
# Usage: scripts/test-windows-files.sh MINGW_BUILD_DIR NATIVE_CLI
set -euo pipefail
build=$1
native_cli=$(realpath "$2")
cli_exe="$PWD/$build/cli/morvane-cli.exe"
examples="$PWD/examples"
english=(env LC_ALL=C.UTF-8 LANG=C.UTF-8)
chinese=(env LOCPATH="$PWD/$build/locale" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "test-windows: $*"
    exit 1
}

# A pack as shops sell them: a zip with its names marked UTF-8 and a folder inside, and the
# same as a .7z and a .tar.gz; one whose names are GBK bytes, unmarked, as a Chinese archiver writes them.
python3 - "$examples" <<'PY'
import io, os, sys, tarfile, zipfile
examples = sys.argv[1]
members = {
    "Pack/Warm Evening.lrtemplate": "Warm Evening.lrtemplate",
    "Pack/黑白/Crisp Black and White.lrtemplate": "Crisp Black and White.lrtemplate",
    "Pack/柔和胶片.lrtemplate": "柔和胶片.lrtemplate",
}
with zipfile.ZipFile("pack.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for name, source in members.items():
        z.write(os.path.join(examples, source), name)
with tarfile.open("pack.tar.gz", "w:gz") as t:
    for name, source in members.items():
        t.add(os.path.join(examples, source), name)
# The same as a tree, for bsdtar to make a 7z of.
for name, source in members.items():
    os.makedirs(os.path.dirname(os.path.join("tree", name)), exist_ok=True)
    with open(os.path.join(examples, source), "rb") as f:
        open(os.path.join("tree", name), "wb").write(f.read())
# Written under an ASCII stand-in of the same length, then the name's bytes put in its place.
gbk = "柔和胶片.lrtemplate".encode("gbk")
stand_in = b"x" * (len(gbk) - len(".lrtemplate")) + b".lrtemplate"
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
    z.write(os.path.join(examples, "柔和胶片.lrtemplate"), stand_in.decode("ascii"))
open("gbk-names.zip", "wb").write(buffer.getvalue().replace(stand_in, gbk))
# A preset whose text is GBK: its title and its camera profile.
text = open(os.path.join(examples, "柔和胶片.lrtemplate"), encoding="utf-8").read()
text = text.replace('title = "柔和胶片"', 'title = "柔和胶片·暖"')
text = text.replace("Brightness = 10,", 'Brightness = 10,\n\t\t\tCameraProfile = "相机标准",')
os.mkdir("gbk")
open("gbk/gbk.lrtemplate", "wb").write(text.encode("gbk"))
PY
# A 7z packed with LZMA (bsdtar's way of making one).
(cd tree && bsdtar -cf ../pack.7z --format 7zip Pack)

# Archives: every flavour, byte-identical to the Linux build.
for locale_name in english chinese; do
    declare -n locale=$locale_name
    for archive in pack.zip pack.7z pack.tar.gz; do
        for flavour in modern old new; do
            rm -rf win linux
            mkdir win linux
            "${locale[@]}" wine "$cli_exe" convert --flavour "$flavour" -o win "$archive" \
                >log 2>&1 || fail "$archive ($flavour, $locale_name) did not convert: $(cat log)"
            "$native_cli" convert --flavour "$flavour" -o linux "$archive" >/dev/null 2>&1
            [ "$(find win -name '*.xmp' | wc -l)" = 3 ] ||
                fail "$archive ($flavour, $locale_name) wrote: $(find win -type f)"
            diff -r win linux >/dev/null ||
                fail "$archive ($flavour, $locale_name) differs from the Linux build"
        done
    done
done
echo "  pack.zip, pack.7z (LZMA) and pack.tar.gz: 3 presets in every flavour, identical to Linux"

# GBK member names: by --code-page 936 on any system, by the system's code page on Chinese
# Windows.
rm -rf win && mkdir win
"${english[@]}" wine "$cli_exe" convert --code-page 936 -o win gbk-names.zip >/dev/null 2>&1 ||
    fail "gbk-names.zip with --code-page 936 did not convert"
[ -f "win/gbk-names/柔和胶片.xmp" ] || fail "gbk-names.zip with --code-page 936 wrote: $(find win -type f)"
rm -rf win && mkdir win
"${chinese[@]}" wine "$cli_exe" convert -o win gbk-names.zip >/dev/null 2>&1 ||
    fail "gbk-names.zip on code page 936 did not convert"
[ -f "win/gbk-names/柔和胶片.xmp" ] || fail "gbk-names.zip on code page 936 wrote: $(find win -type f)"
echo "  gbk-names.zip: its GBK member name read as 柔和胶片"

# A destination of over 300 characters.
long=out
for part in 1 2 3; do
    long+=/$(printf "folder-$part-%.0s0123456789" {1..6})
done
[ ${#long} -gt 300 ] || fail "the long destination is only ${#long} characters"
"${english[@]}" wine "$cli_exe" convert --mkdir -o "$long" pack.zip >/dev/null 2>&1 ||
    fail "a destination of ${#long} characters failed"
# Every member of the pack sits in its folder "Pack": unpacked once, into that folder.
[ -f "$long/Pack/柔和胶片.xmp" ] && [ -f "$long/Pack/黑白/Crisp Black and White.xmp" ] ||
    fail "a destination of ${#long} characters holds: $(find out -type f)"
echo "  a destination of ${#long} characters: written"

# A batch killed outright leaves complete presets and nothing else.
mkdir batch
for ((i = 0; i < 3000; i++)); do
    cp "$examples/Warm Evening.lrtemplate" "batch/Preset $i.lrtemplate"
done
for delay in 1.5 2 2.5; do
    rm -rf killed && mkdir killed
    "${english[@]}" wine "$cli_exe" convert -q -o killed batch >/dev/null 2>&1 &
    run=$!
    sleep "$delay"
    pkill -KILL -f 'morvane-cli\.exe' || true
    { wait "$run" || true; } 2>/dev/null
    wineserver -w
    written=$(find killed -type f | wc -l)
    others=$(find killed -type f ! -name '*.xmp' | wc -l)
    [ "$others" = 0 ] || fail "a killed batch left: $(find killed -type f ! -name '*.xmp')"
    for file in killed/*.xmp; do
        [ -e "$file" ] || continue
        cmp -s "$file" "killed/Preset 0.xmp" || fail "a killed batch left a cut-off $file"
    done
    echo "  a batch killed after ${delay}s: $written complete presets, nothing else"
done

# GBK text: the title and the camera profile come out as Chinese.
for flavour in modern old; do
    rm -rf win linux && mkdir win linux
    "${chinese[@]}" wine "$cli_exe" convert --flavour "$flavour" -o win gbk >/dev/null 2>&1 ||
        fail "the GBK preset ($flavour) did not convert"
    "$native_cli" convert --flavour "$flavour" --code-page 936 -o linux gbk >/dev/null 2>&1
    grep -q '相机标准' win/gbk.xmp || fail "the GBK camera profile ($flavour) is not Chinese"
    if [ "$flavour" = modern ]; then
        grep -q '柔和胶片·暖' win/gbk.xmp || fail "the GBK title is not Chinese"
    fi
    cmp -s win/gbk.xmp linux/gbk.xmp || fail "the GBK preset ($flavour) differs from Linux"
done
echo "  a GBK preset: its title and camera profile in Chinese, as on Linux with --code-page 936"
