#!/usr/bin/env bash
# Renders every picture source under art/pictures into the runtime tree under assets/.
# art/pictures/<path>.svg becomes assets/<path>.png at the size the SVG declares.
# Usage: tools/render_art.sh [SUBPATH ...]   (for example: tools/render_art.sh mainmenu flappy)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/art/pictures"
dst="$root/assets"
if [ $# -eq 0 ]; then set -- .; fi
for sub in "$@"; do
  find "$src/$sub" -name '*.svg' -print0 | while IFS= read -r -d '' svg; do
    rel=${svg#"$src/"}
    out="$dst/${rel%.svg}.png"
    mkdir -p "$(dirname "$out")"
    if [ ! -f "$out" ] || [ "$svg" -nt "$out" ]; then
      rsvg-convert --format=png --output="$out" "$svg"
      echo "rendered ${rel%.svg}.png"
    fi
  done
done
