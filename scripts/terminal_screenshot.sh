#!/usr/bin/env bash
# Takes the README's picture of the full-screen terminal UI: MorvaChat on the demo profile against the
# loopback demo server, in a terminal emulator of 30 rows by 110 columns, drawn to a PNG.
# Usage: scripts/terminal_screenshot.sh [OUTPUT.png]   (default docs/terminal.png)
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/terminal.png}

# The picture is drawn by a test program; the test build has it.
scripts/setup.sh build-asan -DMORVA_SANITIZE=ON -DMORVA_BENCH=OFF
cmake --build build-asan --target morvachat morva-testserver tui_screenshot --parallel

work=$(mktemp -d)
port=16212
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for file in config.bot acces.bot safelist.bot filter.bot; do cp "tools/demo/$file" "$work/$file"; done
sed -i "s/^Port=.*/Port=$port/" "$work/config.bot"
build-asan/morva-testserver --port "$port" --account MorvaBot:demo --demo --demo-pace 400 \
    >"$work/testserver.log" 2>&1 &
server=$!
sleep 0.5

# Wait for the channel and a few of the demo members' lines, type a line without sending it.
build-asan/tests/tui_screenshot --out "$output" --size 30x110 --timeout 60 \
    --wait "Joined channel: Morva Demo" --wait "Whisper from:" --type 'Hello, everyone' \
    --wait "Hello, everyone" -- build-asan/morvachat --terminal --profile "$work"
echo "Wrote $output"
