#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Nurvelo three times (plain, with the address and
# undefined-behaviour sanitizers, and with the thread sanitizer) and runs every test in each
# build, then builds the fuzzers and gives each a short run on its corpus (tools/fuzz.sh runs
# them longer); last builds the browser build and plays it in headless Chromium.
#
# A failing step does not hide the later ones: every step runs (the tests of a build that failed
# to build are skipped), and the summary at the end names each step's outcome. The exit status is
# 0 only when every step passed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --tests || { echo "test: setting up the machine failed" >&2; exit 1; }
jobs=$(nproc)

summary=()
failed=0

# step NAME COMMAND...: runs one step and records how it ended.
step() {
  local name=$1
  shift
  echo "== $name =="
  local start=$SECONDS
  if "$@"; then
    summary+=("passed   $name ($((SECONDS - start)) s)")
    return 0
  fi
  summary+=("FAILED   $name ($((SECONDS - start)) s)")
  failed=1
  return 1
}

build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"; }

for preset in default asan tsan fuzz; do
  if step "$preset build" build "$preset"; then
    step "$preset tests" ctest --preset "$preset" -j "$jobs"
  else
    summary+=("skipped  $preset tests (the build failed)")
  fi
done

# The browser build, and the page test that plays it in Chromium beside the plain build's
# frames. The libraries it links are built once and kept in a cache (tools/web-deps.sh).
if step "web build" env NURVELO_WEB_JOBS="$jobs" bash tools/web.sh --build-only; then
  step "web page test" bash tests/web/run.sh
else
  summary+=("skipped  web page test (the build failed)")
fi

echo "== summary =="
printf '%s\n' "${summary[@]}"
exit "$failed"
