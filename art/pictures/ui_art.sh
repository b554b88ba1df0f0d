#!/usr/bin/env bash
# Writes the menu, practice and try-out picture sources and renders them into assets/.
# Usage: art/pictures/ui_art.sh [PREFIX ...]   (for example: art/pictures/ui_art.sh mainmenu/ stage/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
python3 "$here/ui_art.py" "$@"
mine=()
for p in splash.svg nurvelo.svg dot.svg mainmenu setting stage level bermain hint ujian laporan kirimsoal; do
  if [ -e "$here/$p" ]; then mine+=("$p"); fi
done
"$root/tools/render_art.sh" "${mine[@]}"
