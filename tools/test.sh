#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Nurvelo twice (plain, and with the address and
# undefined-behaviour sanitizers) and runs every test in both builds, then builds the fuzzers
# and gives each a short run on its corpus (tools/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset build =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests =="
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzzers (30 s each) =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
