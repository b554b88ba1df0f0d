#!/usr/bin/env bash
# Installs what building, running and testing Nurvelo needs on Debian 12.
# Idempotent: asks apt only for packages that are missing, and says nothing
# when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libmpg123-dev
  libplist-dev libtinyxml2-dev rapidjson-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev libchipmunk-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless python3 php-cli ffmpeg sox lame openssl librsvg2-bin
  xvfb xauth libgl1-mesa-dri
  libfribidi-dev libfreetype-dev
  fonts-sil-andika fonts-league-spartan fonts-dejavu-core
  fonts-noto-ui-core fonts-noto-color-emoji fonts-symbola fonts-droid-fallback
)

missing=()
for p in "${PACKAGES[@]}"; do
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
