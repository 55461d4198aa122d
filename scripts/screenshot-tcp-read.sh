#!/bin/bash
# The window reading a unit through a port mapped to tcp://: zrk-sim serves
# TCP with a 20 ms one-way delay, the per-user [Ports] map (in a folder of
# its own, not yours) sends Com1 there, Read ZRK is clicked under Xvfb and
# the screen is saved as build/screenshots/tcp-read.png.
# Needs the dev build, and xdotool, xwd (x11-apps) and netpbm (all in
# scripts/install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/dev/bin"
out="$root/build/screenshots"
if [ ! -x "$bin/zrk" ] || [ ! -x "$bin/zrk-sim" ]; then
    echo "screenshot-tcp-read: build the dev preset first" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill "${zrk:-}" "${sim:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/hold"
"$bin/zrk-sim" --tcp 0 --delay 20 --exit-on-eof < "$work/hold" > "$work/address" &
sim=$!
exec 3> "$work/hold"
for _ in $(seq 50); do [ -s "$work/address" ] && break; sleep 0.1; done
address=$(head -1 "$work/address")
mkdir -p "$work/config/ZRK"
printf '[Ports]\nCom1=%s\n' "$address" > "$work/config/ZRK/ZRK.conf"
echo "Com1=$address"
(cd "$bin" && env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" ./zrk) &
zrk=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^ZRK [0-9]' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "screenshot-tcp-read: the window did not open" >&2; exit 1; }
sleep 2
# Read ZRK, in the button row of the window at its usual size.
xdotool mousemove --window "$window" 222 465 click 1
sleep 25
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out/tcp-read.png"
exec 3>&-
echo "$out/tcp-read.png"
