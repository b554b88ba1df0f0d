#!/usr/bin/env bash
# Installs what Nurvelo needs on Debian 12: with no argument what building and playing need,
# with --web also what the browser build and its page test need, with --tests also what the
# tests, benchmarks, fuzzers and package checks need (the browser's among them).
# Idempotent: asks apt only for packages that are missing, and says nothing
# when everything is already there.
set -euo pipefail

# Building and playing: the compiler, the libraries, rsvg-convert for the sharper pictures
# and the icon, and the font packages the game draws in.
PLAY_PACKAGES=(
  build-essential cmake pkg-config python3 librsvg2-bin
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libmpg123-dev
  libplist-dev libtinyxml2-dev rapidjson-dev libsqlite3-dev
  libcurl4-openssl-dev libchipmunk-dev libfribidi-dev libfreetype-dev libcairo2-dev
  fonts-sil-andika fonts-league-spartan fonts-dejavu-core
  fonts-noto-ui-core fonts-noto-color-emoji fonts-symbola fonts-droid-fallback
)
# Testing: GoogleTest and Google Benchmark, clang for the fuzzers, a JDK for the JNI bridge's
# test, PHP's web server, the sound tools the tests judge with and the voice that makes the
# spoken clips, an X server for the windowed tests, and the package checkers.
TEST_PACKAGES=(
  git clang libclang-rt-14-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless php-cli ffmpeg sox lame openssl espeak-ng
  xvfb xauth libgl1-mesa-dri poppler-utils
  lintian appstream desktop-file-utils man-db
)

# The browser build: the WebAssembly compiler, dpkg-dev to unpack Debian's source packages of
# the libraries, Node and npm for the page test's driver, and the browser it drives.
WEB_PACKAGES=(emscripten dpkg-dev nodejs npm chromium)

PACKAGES=("${PLAY_PACKAGES[@]}")
case "${1:-}" in
  "") ;;
  --web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
  --tests) PACKAGES+=("${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  *) echo "usage: setup.sh [--web | --tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  # A Node that came with its own npm (not Debian's) needs no npm package beside it.
  if [[ $p == npm ]] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
