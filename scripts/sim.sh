#!/usr/bin/env bash
# Runs the simulator on fresh seeds until HOURS have passed (a fraction is fine: 0.5), in blocks of
# 200 seeds, one block per core. Every seed that breaks an invariant is appended to sim-failures.txt
# with what broke; `build-asan/sim_replay SEED` replays it and prints its shortest history.
# Usage: scripts/sim.sh HOURS [BUILD_DIR]   (default build-asan, configured by scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:?usage: scripts/sim.sh HOURS [BUILD_DIR]}
build_dir=${2:-build-asan}
[ -d "$build_dir" ] || scripts/setup.sh "$build_dir" -DMORVA_SANITIZE=ON -DMORVA_BENCH=OFF
cmake --build "$build_dir" --target sim_replay -j2 >/dev/null
replay="$build_dir/tests/sim_replay"
[ -x "$replay" ] || replay="$build_dir/sim_replay"
end=$(( $(date +%s) + $(awk -v h="$hours" 'BEGIN { print int(h * 3600) }') ))
# Fresh seeds each run: far above the test command's, from the clock.
next=$(( $(date +%s) * 1000 ))
cores=$(nproc)
runs=0
while [ "$(date +%s)" -lt "$end" ]; do
    for ((core = 0; core < cores; ++core)); do
        "$replay" --search $((next + core * 200)) 200 >>sim-failures.txt &
    done
    wait || true
    next=$((next + cores * 200))
    runs=$((runs + cores * 200))
done
echo "$runs histories run; failures (if any) in sim-failures.txt"
