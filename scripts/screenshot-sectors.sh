#!/bin/sh
# The sector diagram window of a table with an overlap and a gap, drawn by X
# under Xvfb as on a desktop, saved as build/screenshots/sectors.png.
# Needs the dev build (cmake --preset dev && cmake --build --preset dev).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
test_program="$root/build/dev/bin/sector_diagram_view_test"
out="$root/build/screenshots"
if [ ! -x "$test_program" ]; then
    echo "screenshot-sectors: build the dev preset first ($test_program is missing)" >&2
    exit 1
fi
mkdir -p "$out"
env -u QT_QPA_PLATFORM ZRK_SCREENSHOT="$out/sectors.png" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$test_program" aTableWithAnOverlapAndAGapShowsBothMarked
echo "$out/sectors.png"
