#!/usr/bin/env bash
# Builds the fuzzers and runs them side by side for a while:
#   bash tools/fuzz.sh [SECONDS] [NAME ...]     (default 600 s, every fuzzer)
# Each grows its own corpus under build-fuzz/corpus-long/NAME (kept between runs, seeded
# from tests/fuzz/corpus/NAME); a crash, leak, timeout or failed check is saved next to it
# and the script ends non-zero. At the end each fuzzer's executions and coverage are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
names=("$@")
if ((${#names[@]} == 0)); then
  for f in tests/fuzz/*_fuzzer.cpp; do n=$(basename "$f" _fuzzer.cpp); names+=("$n"); done
fi
out=build-fuzz/corpus-long
pids=()
for n in "${names[@]}"; do
  mkdir -p "$out/$n"
  cp -n tests/fuzz/corpus/"$n"/* "$out/$n/" 2>/dev/null || true
  build-fuzz/tests/fuzz/fuzz_"$n" -rss_limit_mb=512 -timeout=1 -max_len=65536 -print_final_stats=1 \
    -max_total_time="$seconds" -artifact_prefix="$out/$n-" "$out/$n" >"$out/$n.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  n=${names[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$n.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -E '^#[0-9]+' "$out/$n.log" | tail -1 | grep -o 'cov: [0-9]* ft: [0-9]*' || echo "?")
  printf '%-14s %-7s %12s executions  %s  corpus %s files\n' "$n" "$status" "$execs" "$cov" "$(ls "$out/$n" | wc -l)"
  [[ $status == ok ]] || grep -E 'ERROR|SUMMARY|check failed' "$out/$n.log" | head -5
done
exit $failed
