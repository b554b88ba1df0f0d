#!/usr/bin/env bash
# Builds Nurvelo for a browser and serves it on a local port, printing the address. The
# libraries are built once, from Debian's source packages, into a cache folder that later runs
# reuse (tools/web-deps.sh); then the game is built into build-web/site.
#
#   tools/web.sh [--port N]     build, then serve (default port 8080; 0 takes a free one)
#   tools/web.sh --build-only   build only
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
serve=1
while (($#)); do
    case $1 in
        --port) port=$2; shift 2 ;;
        --build-only) serve=0; shift ;;
        *) echo "usage: web.sh [--port N] [--build-only]" >&2; exit 2 ;;
    esac
done
bash tools/setup.sh --web
NURVELO_WEB_DEPS=$(bash tools/web-deps.sh | tail -1)
export NURVELO_WEB_DEPS
cmake --preset web >/dev/null
cmake --build --preset web -j "${NURVELO_WEB_JOBS:-3}"
((serve)) || exit 0
exec node tests/web/serve.js build-web/site --port "$port"
