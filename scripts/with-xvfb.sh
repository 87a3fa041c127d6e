#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own (1280 x 800 unless MORVANE_SCREEN says
# another size, as "1280x1024"; 96 dots per inch), which ends with the command:
# scripts/with-xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail

display=
for number in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        display=$number
        break
    fi
done
[ -n "$display" ] || { echo "with-xvfb: no free display number"; exit 1; }

Xvfb ":$display" -screen 0 "${MORVANE_SCREEN:-1280x800}x24" -dpi 96 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.2
done
"$@"
