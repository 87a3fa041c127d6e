#!/usr/bin/env bash
# Drives the real Morvane.exe under Wine from outside, as a Simplified Chinese Windows user
# would: a fresh Wine prefix in a Chinese locale (code page 936) on a virtual X screen, mouse
# clicks with xdotool, typing and reading the windows with a small helper that runs inside Wine.
# Every file the window writes must equal the Linux build's conversion of the same preset.
# Usage (inside an X server, as test-windows.sh runs it through xvfb-run):
#   scripts/test-windows-window.sh BUILD_DIR NATIVE_CLI [SCREENSHOT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
native_cli=$2
screenshot=${3:-}

work=$(mktemp -d)
export WINEPREFIX="$work/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
chinese=(env LOCPATH="$PWD/$build/locale" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)
probe_exe="$PWD/$build/tests/morvane_window_probe.exe"
morvane_exe="$PWD/$build/ui/win32/Morvane.exe"
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "test-windows: Morvane.exe: $*"
    probe windows | sed 's/^/    /' || true
    exit 1
}

probe() {
    "${chinese[@]}" wine "$probe_exe" "$@" 2>/dev/null | tr -d '\r'
}

# The line of the control with this identifier in the main window, or of the first control of
# another window whose class and text match.
control_line() {
    probe windows | grep -m1 -E "$1" || true
}

# Clicks the middle of the control whose probe line matches the pattern (times: 1 or 2).
click() {
    local line left top right bottom
    line=$(control_line "$1")
    [ -n "$line" ] || fail "no control matches $1"
    read -r left top right bottom <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click --repeat "${2:-1}" \
        --delay 120 1
    sleep 0.5
}

# Waits up to 30 s for a window or control matching the pattern.
wait_for() {
    for _ in $(seq 60); do
        if probe windows | grep -q -E "$1"; then
            return 0
        fi
        sleep 0.5
    done
    fail "waited in vain for $1"
}

# Waits up to 30 s for every window or control matching the pattern to go.
wait_closed() {
    for _ in $(seq 60); do
        if ! probe windows | grep -q -E "$1"; then
            return 0
        fi
        sleep 0.5
    done
    fail "$2"
}

# Waits up to 30 s for the list to show exactly these lines (in any order).
wait_for_items() {
    local expected listed
    expected=$(LC_ALL=C sort <<<"$1")
    for _ in $(seq 60); do
        listed=$(probe items Morvane | LC_ALL=C sort)
        [ "$listed" = "$expected" ] && return 0
        sleep 0.5
    done
    fail "the list shows \"$listed\", not \"$expected\""
}

# Replaces the text of a box: click it, select everything, type the new text.
type_into() {
    click "^control $1\\|"
    xdotool key End shift+Home BackSpace
    probe type "$2"
    sleep 1
}

# Waits for the information box with this text and closes it with its OK button.
expect_info_box() {
    wait_for "\\|Static\\|.*\\|$1\$"
    click "^control 1\\|Button\\|"
    for _ in $(seq 20); do
        probe windows | grep -q "|Static|" || return 0
        sleep 0.5
    done
    fail "the box \"$1\" stayed open"
}

# The same presets converted by the Linux build in code page 936, for comparison.
same_as_linux() {
    local flavour=$1 out=$2 expected
    expected=$(mktemp -d)
    "$native_cli" convert --flavour "$flavour" --code-page 936 -o "$expected" "$work/d/预设"/*.lrtemplate \
        >/dev/null 2>&1
    for file in "$expected"/*.xmp; do
        cmp -s "$file" "$out/$(basename "$file")" ||
            fail "$(basename "$file") differs from the Linux build's $flavour conversion"
    done
    rm -rf "$expected"
}

echo "Creating a fresh Wine prefix in a Chinese locale..."
"${chinese[@]}" wineboot --init >/dev/null 2>&1 || true
wineserver -w

# The folders on drive D:, as a user's would be.
mkdir -p "$work/d/预设" "$work/d/输出"
ln -s "$work/d" "$WINEPREFIX/dosdevices/d:"
cp examples/*.lrtemplate "$work/d/预设/"
source_folder='D:\预设'
destination_folder='D:\输出'


(cd "$work" && "${chinese[@]}" wine "$morvane_exe" >/dev/null 2>&1 &)
wait_for '^window Morvane\|MorvaneForm1\|'
echo "  the window appears with the caption \"Morvane\""
# A first start shows Lightroom's and Camera Raw's own folders, under this user's roaming
# application data (whatever the user's name).
app_data=$("${chinese[@]}" wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
[ "$(control_line '^control 102\|' | cut -d'|' -f5)" = "$app_data"'\Adobe\Lightroom\Develop Presets\Lightroom 预设' ] ||
    fail "a first start shows in Edit1: $(control_line '^control 102\|' | cut -d'|' -f5) ($app_data)"

# Each control where the layout puts it, at 96 dots per inch: left, top, width and height in
# the window's client area, and the buttons' captions.
read -r client_left client_top _ <<<"$(probe windows | grep -m1 '^window Morvane|MorvaneForm1|' |
    cut -d'|' -f4)"
expected_layout="100 520 640 145 25 预设批量转换1
101 488 128 441 497
102 8 40 921 23
103 8 8 169 25 LR预设文件目录...
104 8 136 465 529
105 8 72 201 25 存放ACR预设文件目录...
106 8 104 921 23
107 720 640 145 25 预设批量转换2
108 520 672 345 25 预设批量转换3（保留全部设置）"
layout=$(probe windows | grep -E '^control 10[0-8]\|' | while IFS='|' read -r id class rect _ text; do
    read -r left top right bottom <<<"$rect"
    line="${id#control } $((left - client_left)) $((top - client_top)) $((right - left)) $((bottom - top))"
    [ "$class" = "Button" ] && line="$line $text"
    echo "$line"
done | sort)
[ "$layout" = "$expected_layout" ] || fail "the controls stand at:
$layout"
echo "  every control stands where the layout puts it, with its caption"

type_into 102 "$source_folder"
wait_for_items "$(ls "$work/d/预设")"
echo "  a folder typed into Edit1 lists its presets, the Chinese-named one too"
type_into 106 "$destination_folder"

# Closed and started again, the window shows the folders it closed with (and lists them).
click '^control 101\|' 1
xdotool key alt+F4
wait_closed '^window Morvane\|MorvaneForm1\|' "alt+F4 left the window open"
wineserver -w
(cd "$work" && "${chinese[@]}" wine "$morvane_exe" >/dev/null 2>&1 &)
wait_for '^window Morvane\|MorvaneForm1\|'
wait_for_items "$(ls "$work/d/预设")"
[ "$(control_line '^control 102\|' | cut -d'|' -f5)" = "$source_folder" ] &&
    [ "$(control_line '^control 106\|' | cut -d'|' -f5)" = "$destination_folder" ] ||
    fail "started again, the boxes show: $(control_line '^control 10[26]\|' | cut -d'|' -f5)"
echo "  closed and started again, it shows the folders it closed with"

# Started with a folder (the shell's "open with", a folder dropped on its icon), it shows it in
# the upper box.
click '^control 101\|' 1
xdotool key alt+F4
wait_closed '^window Morvane\|MorvaneForm1\|' "alt+F4 left the window open"
wineserver -w
(cd "$work" && "${chinese[@]}" wine "$morvane_exe" "$destination_folder" >/dev/null 2>&1 &)
wait_for '^window Morvane\|MorvaneForm1\|'
wait_for_items ""
[ "$(control_line '^control 102\|' | cut -d'|' -f5)" = "$destination_folder" ] ||
    fail "started with a folder, Edit1 shows: $(control_line '^control 102\|' | cut -d'|' -f5)"
type_into 102 "$source_folder"
wait_for_items "$(ls "$work/d/预设")"
echo "  started with a folder, it shows that folder in the upper box"

# shoot FILE: a picture of the window as it stands, with any box over it. Wine's boxes come out
# black in a dump of the whole screen: each window of Wine's on view is dumped on its own and
# laid over it, bottom to top.
shoot() {
    local left top right bottom id x y overlays=() count=0
    read -r left top right bottom <<<"$(probe windows | grep -m1 '^window Morvane|MorvaneForm1|' |
        cut -d'|' -f4)"
    xwd -root -silent >"$work/screen.xwd"
    while read -r id x y; do
        xwininfo -id "$id" | grep -q IsViewable || continue
        xwd -id "$id" -silent >"$work/window$count.xwd" 2>/dev/null || continue
        overlays+=("$work/window$count.xwd" "$x" "$y")
        count=$((count + 1))
    done < <(xwininfo -root -children |
        awk '/^ +0x/ && /"morvane\.exe"\)/ { split($NF, at, "+"); print $1, at[2], at[3] }' | tac)
    scripts/xwd-to-png.py "$work/screen.xwd" "$1" "$left" "$top" $((right - left)) \
        $((bottom - top)) "${overlays[@]}"
    echo "  screenshot written to $1"
}

if [ -n "$screenshot" ]; then
    shoot "$screenshot"
fi

first=$(probe items Morvane | head -1)
click '^control 101\|' 1
list_line=$(control_line '^control 101\|')
read -r left top right bottom <<<"$(cut -d'|' -f3 <<<"$list_line")"
xdotool mousemove $((left + 40)) $((top + 9)) click --repeat 2 --delay 120 1
expect_info_box "转换完成"
[ "$(ls "$work/d/输出")" = "${first%.*}.xmp" ] || fail "a double-click wrote: $(ls "$work/d/输出")"
echo "  a double-click converts one preset and says 转换完成"

# The list's context menu: its first command converts the preset for current Camera Raw,
# keeping every setting. A right-click on the third row selects it first (the first row was
# selected): that row is converted.
rm -f "$work/d/输出"/*
third_row=$(probe rows Morvane | sed -n 3p)
third=${third_row#*|}
read -r _ row_top _ row_bottom <<<"${third_row%%|*}"
xdotool mousemove $((left + 40)) $(((row_top + row_bottom) / 2)) click 3
sleep 1
xdotool key Down Return
expect_info_box "转换完成"
[ "$(ls "$work/d/输出")" = "${third%.*}.xmp" ] ||
    fail "a right-click on row 3 ($third) wrote: $(ls "$work/d/输出")"
grep -q 'crs:PresetType="Normal"' "$work/d/输出/${third%.*}.xmp" ||
    fail "the list menu did not write the modern flavour"
echo "  a right-click on row 3 selects it; the menu converts it keeping every setting"

click '^control 100\|'
expect_info_box "转换全部完成"
same_as_linux old "$work/d/输出"
click '^control 107\|'
expect_info_box "转换全部完成"
same_as_linux new "$work/d/输出"
echo "  both batch buttons say 转换全部完成 and write what the Linux build writes"

# The batch that keeps every setting ("预设批量转换3", also in the list's menu) goes on past a
# broken preset; its closing box gives the counts and names the broken one in its details.
printf 's = { value = { settings = { Exposure = } } }' >"$work/d/预设/坏.lrtemplate"
type_into 102 "$source_folder"
wait_for_items "$(ls "$work/d/预设")"
rm -f "$work/d/输出"/*
click '^control 108\|'
wait_for '\|Static\|.*\|转换全部完成：转换 3 个，跳过 0 个（不是修改照片预设），失败 1 个$'
probe windows | grep -q '|Edit|.*|失败：.*坏\.lrtemplate' ||
    fail "the closing box does not name the broken preset: $(probe windows | grep '|Edit|')"
expect_info_box "转换全部完成：转换 3 个，跳过 0 个（不是修改照片预设），失败 1 个"
[ "$(ls "$work/d/输出" | wc -l)" = 3 ] || fail "预设批量转换3 wrote: $(ls "$work/d/输出")"
echo "  预设批量转换3 goes on past a broken preset and names it in its closing box"

# A batch of 3,000 presets keeping every setting runs off the window's thread: the window
# answers within a second throughout, a progress bar moves, and every file equals the Linux
# build's conversion of the folder.
mkdir -p "$work/d/批量"
examples=(examples/*.lrtemplate)
for i in $(seq 0 2999); do
    cp "${examples[$((i % 3))]}" "$work/d/批量/预设 $i.lrtemplate"
done
type_into 102 'D:\批量'
for _ in $(seq 60); do
    [ "$(probe items Morvane | wc -l)" = 3000 ] && break
    sleep 0.5
done
rm -f "$work/d/输出"/*
click '^control 108\|'
if [ -n "$screenshot" ]; then
    wait_for '\|MorvaneBatchProgress\|'
    sleep 1
    shoot "${screenshot%.png}-batch.png"
fi
watched=$(probe watch Morvane) || fail "watching the batch: $watched"
read -r _ longest _ <<<"$watched"
[ "$longest" -lt 1000 ] || fail "the window did not answer for $longest ms during the batch"
[ "$(awk '{print $(NF-1)}' <<<"$watched")" -ge 2 ] || fail "the progress bar did not move: $watched"
if [ -n "$screenshot" ]; then
    wait_for '\|Static\|.*\|转换全部完成：转换 3000 个'
    shoot "${screenshot%.png}-report.png"
fi
expect_info_box "转换全部完成：转换 3000 个，跳过 0 个（不是修改照片预设）"
expected=$(mktemp -d)
"$native_cli" convert --flavour modern --code-page 936 -o "$expected" "$work/d/批量" >/dev/null 2>&1
[ "$(ls "$expected" | wc -l)" = 3000 ] || fail "the Linux build wrote $(ls "$expected" | wc -l) files"
diff -r -q "$expected" "$work/d/输出" >/dev/null ||
    fail "the batch of 3,000 differs from the Linux build's: $(diff -r -q "$expected" "$work/d/输出" | head -3)"
echo "  a batch of 3,000 presets: the window answered within $longest ms throughout, the bar moved, the files equal the Linux build's"

# Cancelled during a batch: the three batch buttons take no click while it runs (and are drawn
# grey), a preset dropped meanwhile is converted after it, and the closing box says the batch
# was cancelled with its counts, never that it all completed.
rm -f "$work/d/输出"/*
queued=$(cd "$work/d/预设" && ls -- *.lrtemplate | grep -v '^坏' | head -1)
click '^control 108\|'
wait_for '\|MorvaneBatchProgress\|'
for id in 100 107 108; do
    style=$(control_line "^control $id\\|" | cut -d'|' -f4)
    (((16#$style & 0x08000000) != 0)) || fail "batch button $id takes clicks during the batch"
done
(cd "$work/d" && probe drop Morvane "预设\\$queued") || fail "dropping a preset during the batch"
if [ -n "$screenshot" ]; then
    shoot "${screenshot%.png}-batch-buttons.png"
fi
click '\|Button\|.*\|取消$'
wait_for '\|Static\|.*\|转换已取消：已转换 [0-9]+ / 3000 个，其余未转换'
cancelled=$(probe windows | grep -m1 -E '\|Static\|.*\|转换已取消' | cut -d'|' -f5)
! probe windows | grep -q '全部完成：转换 [0-9]* 个' || fail "a cancelled batch also says it all completed"
if [ -n "$screenshot" ]; then
    sleep 1
    shoot "${screenshot%.png}-cancelled.png"
fi
# Its OK starts the preset dropped meanwhile, whose own box follows.
click "^control 1\\|Button\\|"
converted=$(sed -E 's/.*已转换 ([0-9]+) \/.*/\1/' <<<"$cancelled")
((converted > 0 && converted < 3000)) || fail "cancelled: $cancelled"
expect_info_box "转换全部完成：转换 1 个，跳过 0 个（不是修改照片预设）"
[ -f "$work/d/输出/${queued%.lrtemplate}.xmp" ] || fail "the preset dropped during the batch was not converted"
[ "$(ls -A "$work/d/输出" | wc -l)" = $((converted + 1)) ] ||
    fail "cancelled after $converted, the folder holds $(ls -A "$work/d/输出" | wc -l) files"
echo "  cancelled during a batch: buttons disabled, \"$cancelled\", the preset dropped meanwhile converted after it"

# Closed during a batch, the window stops it after the preset in hand: every file written is
# whole (the Linux build's), none is cut off, no temporary file is left.
rm -f "$work/d/输出"/*
click '^control 108\|'
wait_for '\|MorvaneBatchProgress\|'
sleep 0.5
probe close Morvane || fail "closing the window during the batch"
wait_closed '^window Morvane\|MorvaneForm1\|' "closing during a batch left the window open"
wineserver -w
written=$(ls -A "$work/d/输出" | wc -l)
[ "$written" -gt 0 ] && [ "$written" -lt 3000 ] ||
    fail "closed during the batch, the window left $written files"
for file in "$work/d/输出"/* "$work/d/输出"/.[!.]*; do
    [ -e "$file" ] || continue
    cmp -s "$file" "$expected/$(basename "$file")" ||
        fail "closed during the batch, $(basename "$file") is not a whole preset"
done
rm -rf "$expected"
echo "  closed during a batch, the window stopped it, leaving $written whole presets and nothing else"
(cd "$work" && "${chinese[@]}" wine "$morvane_exe" >/dev/null 2>&1 &)
wait_for '^window Morvane\|MorvaneForm1\|'
type_into 102 "$source_folder"
wait_for_items "$(ls "$work/d/预设")"

type_into 106 "$destination_folder\\没有"
click '^control 100\|'
expect_info_box "不存在目标目录（未装ACR或不在缺省目录）"
echo "  a missing destination folder is reported"

# The pickers open on the folder their box names: OK on an unchanged one keeps it.
click '^control 103\|'
wait_for '\|Button\|.*\|(确定|OK)$'
click '\|Button\|.*\|(确定|OK)$'
wait_closed '\|Button\|.*\|(确定|OK)$' "OK on the unchanged picker did not close it"
wait_for_items "$(ls "$work/d/预设")"
[ "$(control_line '^control 102\|' | cut -d'|' -f5)" = "$source_folder" ] ||
    fail "OK on the unchanged picker changed Edit1"
echo "  the source picker opens on Edit1's folder: OK keeps it and the list"

click '^control 105\|'
wait_for '\|Button\|.*\|(取消|Cancel)$'
click '\|Button\|.*\|(取消|Cancel)$'
sleep 1
[ -z "$(control_line '^control 106\|' | cut -d'|' -f5)" ] || fail "Cancel left Edit2 filled"
click '^control 103\|'
wait_for '\|Button\|.*\|(取消|Cancel)$'
click '\|Button\|.*\|(取消|Cancel)$'
wait_for_items ""
[ -z "$(control_line '^control 102\|' | cut -d'|' -f5)" ] || fail "Cancel left Edit1 filled"
echo "  Cancel in either folder picker empties its box (and the list)"

# Presets and archives given to the program (the shell's "open with", files dropped on its
# icon) are converted keeping every setting into the lower box's folder, with the closing box.
type_into 106 "$destination_folder"
xdotool key alt+F4
wait_closed '^window Morvane\|MorvaneForm1\|' "alt+F4 left the window open"
wineserver -w
rm -rf "$work/d/输出"/*
mkdir -p "$work/pack/胶片"
cp examples/*.lrtemplate "$work/pack/胶片/"
(cd "$work/pack" && bsdtar --format zip -cf "$work/d/胶片包.zip" 胶片)
(cd "$work/d" && "${chinese[@]}" wine "$morvane_exe" '预设\坏.lrtemplate' '胶片包.zip' >/dev/null 2>&1 &)
wait_for '\|Static\|.*\|转换全部完成：转换 3 个，跳过 0 个（不是修改照片预设），失败 1 个$'
expect_info_box "转换全部完成：转换 3 个，跳过 0 个（不是修改照片预设），失败 1 个"
# Every member sits in the zip's folder 胶片: unpacked once, into that folder.
[ "$(ls "$work/d/输出/胶片" | wc -l)" = 3 ] ||
    fail "opened with a zip, it wrote: $(find "$work/d/输出")"
expected=$(mktemp -d)
"$native_cli" convert --flavour modern --code-page 936 -o "$expected" "$work/d/胶片包.zip" >/dev/null 2>&1
diff -r -q "$expected/胶片" "$work/d/输出/胶片" >/dev/null ||
    fail "opened with a zip, its presets differ from the Linux build's"
rm -rf "$expected"
echo "  opened with a broken preset and a zip, it converts the zip's presets and names the broken one"

# Files dropped on the window (WM_DROPFILES, as the shell sends it): a preset is converted keeping
# every setting, with the closing box; a folder fills the upper box and lists its presets.
rm -rf "$work/d/输出"/*
dropped=$(cd "$work/d/预设" && ls -- *.lrtemplate | grep -v '^坏' | head -1)
(cd "$work/d" && probe drop Morvane "预设\\$dropped") || fail "dropping a preset"
expect_info_box "转换全部完成：转换 1 个，跳过 0 个（不是修改照片预设）"
[ -f "$work/d/输出/${dropped%.lrtemplate}.xmp" ] || fail "a dropped preset wrote: $(ls "$work/d/输出")"
mkdir -p "$work/d/拖入"
cp "$work/d/预设/$dropped" "$work/d/拖入/"
(cd "$work/d" && probe drop Morvane 拖入) || fail "dropping a folder"
wait_for_items "$dropped"
edit1=$(control_line '^control 102\|' | cut -d'|' -f5)
[[ $edit1 == *'\拖入' ]] || fail "a dropped folder left Edit1 at: $edit1"
echo "  files dropped on the window: a preset is converted with the closing box, a folder listed"

# At 144 dots per inch the window would be taller than this screen: it is drawn at the
# resolution at which it fits, larger than at 96 all the same.
xdotool key alt+F4
wait_closed '^window Morvane\|MorvaneForm1\|' "alt+F4 left the window open"
wineserver -w
"${chinese[@]}" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1
wineserver -w
(cd "$work/d" && "${chinese[@]}" wine "$morvane_exe" >/dev/null 2>&1 &)
wait_for '^window Morvane\|MorvaneForm1\|'
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"
read -r left top right bottom <<<"$(probe windows | grep -m1 '^window Morvane|MorvaneForm1|' |
    cut -d'|' -f3)"
((left >= 0 && top >= 0 && right <= screen_width && bottom <= screen_height)) ||
    fail "at 144 dpi the window is at $left $top $right $bottom on a ${screen_width}x$screen_height screen"
((bottom - top > 705 + 39)) || fail "at 144 dpi the window is no larger than at 96"
echo "  at 144 dpi the window fits the ${screen_width}x$screen_height screen ($left $top $right $bottom)"
if [ -n "$screenshot" ]; then
    sleep 2
    shoot "${screenshot%.png}-144dpi-${screen_width}x$screen_height.png"
fi
echo "  Morvane.exe: ok"
