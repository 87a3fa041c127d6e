#!/usr/bin/env bash
# Converts the bundled example presets into every flavour and says what it wrote.
set -euo pipefail
cli=$1
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/demo-out"
mkdir -p "$out/old" "$out/new" "$out/modern"

echo "Presets in examples/:"
"$cli" list "$root/examples" | sed 's/^/  /'
echo
echo "For older Camera Raw (demo-out/old):"
"$cli" convert --flavour old -o "$out/old" "$root/examples" 2>&1 | sed "s|^$root/|  |"
echo
echo "For Camera Raw 6.7 and later (demo-out/new):"
"$cli" convert --flavour new -o "$out/new" "$root/examples" 2>&1 | sed "s|^$root/|  |"
echo
echo "For current Camera Raw, keeping every setting (demo-out/modern):"
"$cli" convert --flavour modern --report -o "$out/modern" "$root/examples" 2>&1 | sed "s|^$root/|  |"
