#!/usr/bin/env bash
# Builds the fuzzers and runs them side by side for a while:
#   bash tools/fuzz.sh [SECONDS] [NAME ...]     (default 600 s, every fuzzer)
# FUZZ_PARALLEL of them at a time (default 4); JOBS build jobs (default: every core).
# Each grows its own corpus under build-fuzz/corpus-long/NAME (kept between runs, seeded
# from tests/fuzz/corpus/NAME); a crash, leak, timeout, out-of-memory or failed check is saved
# next to it and the script ends non-zero. At the end each fuzzer's executions and coverage
# are shown.
#
# Each runs in fork mode: one worker process at a time does the fuzzing and is replaced every
# little while, so what a long run piles up in one process (the fuzzer's own tables, the
# sanitizer's quarantine) does not pass the memory limit, which then stops only an input that
# truly takes too much. A worker's crash, timeout or out-of-memory ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" >/dev/null
names=("$@")
if ((${#names[@]} == 0)); then
  for f in tests/fuzz/*_fuzzer.cpp; do n=$(basename "$f" _fuzzer.cpp); names+=("$n"); done
fi
out=build-fuzz/corpus-long
parallel=${FUZZ_PARALLEL:-4}
failed=0
# Runs the fuzzers named in "$@" side by side and reports each.
run_batch() {
  local pids=() n i status last execs cov max_len
  for n in "$@"; do
    mkdir -p "$out/$n"
    cp -n tests/fuzz/corpus/"$n"/* "$out/$n/" 2>/dev/null || true
    # Inputs may be 64 KB long, or as long as the longest seed (as in RunFuzzer.cmake).
    max_len=$(stat -c %s tests/fuzz/corpus/"$n"/* 2>/dev/null | sort -n | tail -1)
    ((${max_len:-0} > 65536)) || max_len=65536
    build-fuzz/tests/fuzz/fuzz_"$n" -fork=1 -ignore_crashes=0 -ignore_ooms=0 -ignore_timeouts=0 \
      -rss_limit_mb=512 -timeout=1 -max_len="$max_len" \
      -max_total_time="$seconds" -artifact_prefix="$out/$n-" "$out/$n" >"$out/$n.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    n=${@:i+1:1}
    if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
    # Fork-mode progress lines read "#EXECUTIONS: cov: N ft: N corp: N ...".
    last=$(grep -E '^#[0-9]+:' "$out/$n.log" | tail -1 || true)
    execs=$(grep -oE '^#[0-9]+' <<<"$last" | tr -d '#' || true)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$last" || true)
    printf '%-14s %-7s %12s executions  %s  corpus %s files\n' "$n" "$status" "${execs:-?}" \
      "${cov:-?}" "$(ls "$out/$n" | wc -l)"
    [[ $status == ok ]] || grep -E 'ERROR|SUMMARY|check failed' "$out/$n.log" | head -5
  done
}
# FUZZ_PARALLEL (default 4) fuzzers at a time, each for the whole SECONDS.
for ((first = 0; first < ${#names[@]}; first += parallel)); do
  run_batch "${names[@]:first:parallel}"
done
exit $failed
