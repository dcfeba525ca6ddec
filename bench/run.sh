#!/usr/bin/env bash
# Benchmarks: builds tavelin in release mode and prints one table row per
# instance (wall time, nodes, peak memory), with DepQBF on the same
# matrix-game boards as QDIMACS, and the cost of strategy recording.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v depqbf >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y depqbf
  else
    sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y depqbf
  fi
fi

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j "$(nproc)" >/dev/null
exec python3 bench/bench.py build-release "$@"
