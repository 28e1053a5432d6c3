#!/usr/bin/env bash
# Builds the program, starts the bundled loopback test server in its demo mode with a demo account,
# and runs MorvaChat on the demo profile against it: in its window when a display is available,
# else in the terminal. With --chat-api first, the server speaks the vendor's bot API instead and the
# bot uses it (a profile of its own, demo-api-profile). Other arguments go to morvachat (for instance
# --terminal).
set -euo pipefail
cd "$(dirname "$0")/.."

api=false
if [ "${1-}" = "--chat-api" ]; then
    api=true
    shift
fi

scripts/setup.sh build
cmake --build build --target morvachat morva-testserver --parallel

if $api; then
    profile=demo-api-profile
    port=16113
    server_args=(--chat-api --demo --api-key demo-api-key:MorvaBot)
else
    profile=demo-profile
    port=16112
    server_args=(--account MorvaBot:demo --demo)
fi
mkdir -p "$profile"
for file in config.bot acces.bot safelist.bot filter.bot; do
    [ -f "$profile/$file" ] || cp "tools/demo/$file" "$profile/$file"
done
if $api && ! grep -q '^\[Chat API\]' "$profile/config.bot"; then
    printf '\n[Chat API]\nEnabled=True\nApiKey=demo-api-key\nUrl=ws://127.0.0.1:%s/v1/rpc/chat\n' "$port" \
        >>"$profile/config.bot"
fi

build/morva-testserver --port "$port" "${server_args[@]}" >"$profile/testserver.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 0.3
if ! kill -0 "$server" 2>/dev/null; then
    echo "The demo server could not start (is port $port taken?); see $profile/testserver.log" >&2
fi
build/morvachat --profile "$profile" "$@"
