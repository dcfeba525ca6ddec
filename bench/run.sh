#!/usr/bin/env bash
# Benchmarks: builds tavelin in release mode and prints one table row per
# instance (wall time, nodes, peak memory), with DepQBF on the same
# matrix-game boards as QDIMACS, the cost of strategy recording, and
# random QBFs against DepQBF.
set -euo pipefail
cd "$(dirname "$0")/.."

# DepQBF to compare with, GNU time for peak memory
need=()
command -v depqbf >/dev/null || need+=(depqbf)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAVELIN_BENCH=ON >/dev/null
cmake --build build-release -j "$(nproc)" >/dev/null
python3 bench/bench.py build-release "$@"
echo
exec python3 bench/qbf.py build-release/bench/bench-qbf
