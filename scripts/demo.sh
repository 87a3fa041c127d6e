#!/usr/bin/env bash
# Converts the bundled example presets into every flavour and says what it wrote.
set -euo pipefail
cli=$1
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/demo-out"

echo "Presets in examples/:"
"$cli" list "$root/examples" | sed 's/^/  /'
echo
echo "For current Camera Raw, keeping every setting (the default; demo-out/modern):"
"$cli" convert --mkdir --report -o "$out/modern" "$root/examples" 2>&1 | sed "s|^$root/|  |"
echo
echo "For older Camera Raw, from the fixed template (demo-out/old):"
"$cli" convert --mkdir --flavour old -o "$out/old" "$root/examples" 2>&1 | sed "s|^$root/|  |"
echo
echo "For Camera Raw 6.7 and later, from the fixed template (demo-out/new):"
"$cli" convert --mkdir --flavour new -o "$out/new" "$root/examples" 2>&1 | sed "s|^$root/|  |"
