#!/usr/bin/env bash
# Rebuilds the rest-break pictures and what is traced from them: writes the SVG sources,
# renders the changed ones, then traces the physics outlines into assets/data.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
python3 "$root/art/pictures/games_art.py"
"$root/tools/render_art.sh" game result basket flappy birdclimb soccer
python3 "$root/tools/make_outlines.py"
