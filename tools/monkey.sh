#!/usr/bin/env bash
# A soak of the random exerciser: many seeds side by side on the sanitizer build.
#   bash tools/monkey.sh [EVENTS] [SEEDS] [JOBS]     (default 50000 events, 20 seeds, 6 jobs)
# EVENTS is per seed. SEEDS is a count (seeds 1 to SEEDS), a range FIRST-LAST (one seed S is
# S-S) or a list a,b,c. JOBS seeds run at a time. The sanitizer build (build-asan) is configured
# when it is missing and its program brought up to date first.
#
# Each seed leaves in build-asan/monkey/: seed-S.log (what the program printed), seed-S.txt
# (the replay; its header gives the command that plays it) and seed-S.visited. A line per
# seed is printed as it ends, then a summary: events sent, the seeds that faulted with their
# fault and replay, the screens no seed reached, events per screen, and events per second.
# The exit status is 1 when any seed faulted, 2 for bad arguments.
set -uo pipefail
cd "$(dirname "$0")/.."

events=${1:-50000}
seeds_arg=${2:-20}
jobs=${3:-6}
usage() {
  echo "usage: bash tools/monkey.sh [EVENTS] [SEEDS] [JOBS]  (SEEDS: a count, FIRST-LAST or a,b,c)" >&2
  exit 2
}
[[ $events =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]] || usage
seeds=()
if [[ $seeds_arg =~ ^[1-9][0-9]*$ ]]; then
  seeds=($(seq 1 "$seeds_arg"))
elif [[ $seeds_arg =~ ^([0-9]+)-([0-9]+)$ ]] && ((BASH_REMATCH[1] <= BASH_REMATCH[2])); then
  seeds=($(seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"))
elif [[ $seeds_arg =~ ^[0-9]+(,[0-9]+)*$ ]]; then
  IFS=, read -r -a seeds <<<"$seeds_arg"
else
  usage
fi

if [[ ! -f build-asan/CMakeCache.txt ]]; then
  cmake --preset asan >/dev/null || exit 1
fi
cmake --build --preset asan -j 4 --target nurvelo >/dev/null || {
  echo "monkey.sh: the sanitizer build failed (cmake --build --preset asan)" >&2
  exit 1
}
# Absolute, so the command in each replay's header plays it from any folder.
program=$PWD/build-asan/nurvelo
out=$PWD/build-asan/monkey
mkdir -p "$out"
# Arithmetic on fractions: calc "1.5 / 3" prints 0.5.
calc() { awk "BEGIN { print $* }"; }

# One seed: its line, "seed S ok|FAULT EVENTS SECONDS", goes to seed-S.result.
run_seed() {
  local s=$1 start end status
  rm -f "$out/seed-$s".{log,txt,visited,result}
  start=$(date +%s.%N)
  "$program" --headless --monkey "$events" --seed "$s" --monkey-out "$out/seed-$s.txt" \
    --monkey-visited "$out/seed-$s.visited" >"$out/seed-$s.log" 2>&1
  status=$?
  end=$(date +%s.%N)
  local sent
  sent=$(sed -n 's/^monkey: \([0-9]*\) events in .*/\1/p' "$out/seed-$s.log" | tail -1)
  local verdict=ok
  ((status == 0)) || verdict=FAULT
  echo "$s $verdict ${sent:-0} $(calc "$end - $start")" >"$out/seed-$s.result"
}

report_seed() {
  local s=$1 verdict sent seconds
  read -r _ verdict sent seconds <"$out/seed-$s.result"
  printf 'seed %-6s %-5s %9s events %8.1f s %7.0f events/s  replay %s\n' "$s" "$verdict" "$sent" "$seconds" \
    "$(calc "$sent / $seconds")" "$out/seed-$s.txt"
  if [[ $verdict == FAULT ]]; then
    grep -E '^monkey: .*(seed|replay)|ERROR: |runtime error|SUMMARY: ' "$out/seed-$s.log" | grep -v '^monkey: seed ' |
      head -5 | sed 's/^/    /'
  fi
}

echo "monkey.sh: ${#seeds[@]} seeds of $events events, $jobs at a time, on $program"
wall_start=$(date +%s.%N)
running=()
for s in "${seeds[@]}"; do
  while ((${#running[@]} >= jobs)); do
    wait -n
    still=()
    for r in "${running[@]}"; do
      if [[ -f $out/seed-$r.result ]]; then report_seed "$r"; else still+=("$r"); fi
    done
    running=("${still[@]}")
  done
  run_seed "$s" &
  running+=("$s")
done
wait
for r in "${running[@]}"; do report_seed "$r"; done
wall=$(calc "$(date +%s.%N) - $wall_start")

total=0 clean=0 busy=0 faults=()
for s in "${seeds[@]}"; do
  read -r _ verdict sent seconds <"$out/seed-$s.result"
  total=$((total + sent))
  busy=$(calc "$busy + $seconds")
  if [[ $verdict == ok ]]; then clean=$((clean + sent)); else faults+=("$s"); fi
done

echo
echo "monkey.sh: $total events over ${#seeds[@]} seeds ($clean of them in seeds with no fault)" \
  "in $(printf '%.0f' "$wall") s:" \
  "$(printf '%.0f' "$(calc "$total / $wall")") events/s in all," \
  "$(printf '%.0f' "$(calc "$total / $busy")") events/s a job"
# The screens every seed that ended cleanly required and reached.
visited=()
for s in "${seeds[@]}"; do [[ -f $out/seed-$s.visited ]] && visited+=("$out/seed-$s.visited"); done
missing=$(cat "${visited[@]}" /dev/null | awk '
  $1 == "required" { required[$2] = 1 } $1 == "reached" { reached[$2] = 1 }
  END { for (s in required) if (!(s in reached)) printf "%s ", s }')
if ((${#visited[@]} == 0)); then
  echo "monkey.sh: no seed ended cleanly, so no screens were counted"
elif [[ -n $missing ]]; then
  echo "monkey.sh: no seed that ended cleanly reached: $missing"
else
  echo "monkey.sh: every screen a player can reach was reached"
fi
echo "monkey.sh: events per screen:"
for s in "${seeds[@]}"; do grep -h '^monkey: .* screens visited (events):' "$out/seed-$s.log"; done |
  sed 's/.*screens visited (events)://' | tr ',' '\n' |
  awk 'NF == 2 { n[$1] += $2 } END { for (s in n) printf "  %-14s %9d\n", s, n[s] }' | sort
if ((${#faults[@]} > 0)); then
  echo "monkey.sh: ${#faults[@]} seed(s) faulted:"
  for s in "${faults[@]}"; do report_seed "$s"; done
  exit 1
fi
echo "monkey.sh: no fault"
