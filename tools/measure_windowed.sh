#!/usr/bin/env bash
# What the game costs in a window under Xvfb, as on a machine without a graphics card (GL, if
# asked for, draws on the CPU there): frames drawn a second, and the cores taken by the game
# process (split into its main thread, the GL driver's threads and the rest) and by the X
# server, over a measured stretch of a screen.
#
# Usage: tools/measure_windowed.sh [--size WxH] [--seconds N] [--warm-up N] [--splash]
#                                  [--every-frame] [--program PATH] [-- GAME OPTIONS...]
#   --size WxH      the window (default 768x1280)
#   --seconds N     the measured stretch (default 10)
#   --warm-up N     seconds run before it (default 2; the main menu's intro takes 0.5)
#   --splash        measure the splash instead of the main menu: with --warm-up 4.3 and
#                   --seconds 2.5 that is the splash holding still
#   --every-frame   draw every frame, changed or not: the cost of a screen that moves all over
#   --program PATH  the game (default build/nurvelo, what tools/play.sh builds)
# The environment reaches the game: LP_NUM_THREADS (the GL driver's drawing threads),
# SDL_RENDER_DRIVER (opengl, opengles2, software) and the like. The game runs muted, on a
# scenario of waits (its frames paced by the wall clock, as when played) on a fresh device.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

size=768x1280
seconds=10
warm=2
splash=0
every=0
program=
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warm-up) warm=$2; shift 2 ;;
    --splash) splash=1; shift ;;
    --every-frame) every=1; shift ;;
    --program) program=$2; shift 2 ;;
    --inner) shift; break ;;
    --) shift; break ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_windowed: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

# --- inside the X server: run the game and sample it ---
if [ "${MEASURE_WINDOWED_INNER:-}" = 1 ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  script=$work/measure.txt
  data=$work/data
  {
    [ "$every" = 1 ] && echo "draw-every-frame on"
    echo "wait $warm"
    echo "print-stats"
    echo "wait $seconds"
    echo "print-stats"
    echo "wait 1"  # sampled while it runs
  } > "$script"
  args=(--size "$size" --data-dir "$data" --mute --script "$script")
  [ "$splash" = 1 ] || args+=(--skip-splash)

  # The X server is the one xvfb-run started beside this shell.
  xserver=$(pgrep -x -P "$PPID" Xvfb | head -n 1)
  hz=$(getconf CLK_TCK)
  ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
  # One line per thread of the game: id, name and CPU ticks so far.
  threads() { awk '{ print $1, $2, $14 + $15 }' /proc/"$1"/task/*/stat 2> /dev/null; }

  exec 3< <("$program" "${args[@]}" "$@" 2>/dev/null)
  game=$!
  n=0
  while IFS= read -r line <&3; do
    case "$line" in
      stats\ *) ;;
      *) continue ;;
    esac
    n=$((n + 1))
    eval "t$n=$(date +%s.%N) game$n=$(ticks "$game") x$n=$(ticks "$xserver")"
    eval "drawn$n=$(sed -n 's/.* drawn=\([0-9]*\).*/\1/p' <<< "$line")"
    eval "frames$n=$(sed -n 's/.* frames=\([0-9]*\).*/\1/p' <<< "$line")"
    threads "$game" > "$work/threads$n"
    [ "$n" = 2 ] && break
  done
  wait "$game" || { echo "measure_windowed: the game failed" >&2; exit 1; }
  [ "$n" = 2 ] || { echo "measure_windowed: the game printed no stats" >&2; exit 1; }

  # shellcheck disable=SC2154  # set by the evals above
  awk -v t1="$t1" -v t2="$t2" -v d1="$drawn1" -v d2="$drawn2" -v f1="$frames1" -v f2="$frames2" \
      -v g1="$game1" -v g2="$game2" -v x1="$x1" -v x2="$x2" -v hz="$hz" -v size="$size" \
      -v what="$([ "$splash" = 1 ] && echo splash || echo main-menu)$([ "$every" = 1 ] && echo ",every-frame")" \
      -v threads="$(wc -l < "$work/threads2")" '
    BEGIN {
      s = t2 - t1
      printf "%s %s over %.1f s: %.1f frames drawn/s (%.1f run/s); cores: game %.2f, Xvfb %.2f; game threads %d\n",
             what, size, s, (d2 - d1) / s, (f2 - f1) / s, (g2 - g1) / hz / s, (x2 - x1) / hz / s, threads
    }'
  # The game's threads by kind: its own main thread, the GL driver's, and the rest.
  awk -v s="$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')" -v hz="$hz" -v main="$game" '
    NR == FNR { before[$1] = $3; next }
    {
      kind = $1 == main ? "main" : $2 ~ /^\(llvmpipe/ ? "llvmpipe" : "other"
      used[kind] += $3 - before[$1]; count[kind]++
    }
    END {
      for (k in used) printf "  %-9s %2d thread(s) %.2f cores\n", k, count[k], used[k] / hz / s
    }' "$work/threads1" "$work/threads2" | sort
  exit 0
fi

# --- outside: start the X server ---
[ -n "$program" ] || program=$root/build/nurvelo
[ -x "$program" ] || { echo "measure_windowed: no game built (give --program)" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "measure_windowed: xvfb-run is not installed" >&2; exit 2; }
inner=(--size "$size" --seconds "$seconds" --warm-up "$warm" --program "$program")
[ "$splash" = 1 ] && inner+=(--splash)
[ "$every" = 1 ] && inner+=(--every-frame)
MEASURE_WINDOWED_INNER=1 exec xvfb-run -a -s "-screen 0 1200x2400x24" \
  bash "$0" "${inner[@]}" --inner "$@"
