#!/usr/bin/env bash
# Runs the page test (page.test.js) when a browser, the browser build and the native program
# are there; otherwise says in one line why it did not run, and succeeds.
set -euo pipefail
cd "$(dirname "$0")"
chromium=${NURVELO_CHROMIUM:-/usr/bin/chromium}
site=${NURVELO_SITE:-../../build-web/site}
if [[ ! -x $chromium ]]; then
    echo "page test: skipped (no Chromium at $chromium)"
    exit 0
fi
if [[ ! -f $site/game.wasm ]]; then
    echo "page test: skipped (no browser build in $site; tools/web.sh --build-only makes it)"
    exit 0
fi
# The native frames the page's are compared with.
native=${NURVELO_NATIVE:-../../build/nurvelo}
if [[ ! -x $native ]]; then
    echo "page test: skipped (no native program at $native; cmake --build --preset default makes it)"
    exit 0
fi
# The driver, from the lock file, without the browser puppeteer would fetch (Debian's is used).
if [[ ! -d node_modules/puppeteer-core || package-lock.json -nt node_modules ]]; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
    touch node_modules
fi
exec node --test page.test.js
