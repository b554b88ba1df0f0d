#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Nurvelo and starts it in a window.
# Extra arguments go to the program (see `build/nurvelo --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target nurvelo
exec build/nurvelo "$@"
