#!/usr/bin/env bash
# Builds every fuzz target with clang (the sanitizers come with FUZZ=ON) and
# runs each for the given seconds, several targets side by side, each on its
# own scratch copy of its seed corpus so that the inputs it finds are kept
# apart from the seeds. Prints a line per target and exits non-zero when any
# target finds a fault; the input that shows it stays in build/fuzz/findings/.
#
#   scripts/fuzz.sh [-j workers] [seconds] [target...]
#
# seconds defaults to 60; workers (targets run at once) to FUZZ_JOBS or all
# cores but one. FUZZ_TIMEOUT (seconds per input, 10) and FUZZ_RSS_MB (2048)
# set libFuzzer's limits.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

cores="$(nproc)"
jobs="${FUZZ_JOBS:-$((cores > 1 ? cores - 1 : 1))}"
if [ "${1:-}" = "-j" ]; then
  jobs="${2:?-j needs a number}"
  shift 2
fi
seconds="${1:-60}"
[ $# -gt 0 ] && shift
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ && "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [-j workers] [seconds] [target...]" >&2
  exit 2
fi
timeout="${FUZZ_TIMEOUT:-10}"
rss="${FUZZ_RSS_MB:-2048}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for file in "$root"/fuzz/*.cmake; do targets+=("$(basename "$file" .cmake)"); done
fi

build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DFUZZ=ON -DENGINE_TESTS=OFF \
  -DENGINE_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null || {
  echo "fuzz build failed" >&2
  exit 1
}

scratch="$build/scratch"
findings="$build/findings"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_target() {
  local target="$1"
  local corpus="$scratch/$target/corpus"
  rm -rf "${scratch:?}/$target"
  mkdir -p "$corpus" "$findings/$target"
  cp -R "$root/fuzz/corpus/$target/." "$corpus/" 2>/dev/null
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" \
    -rss_limit_mb="$rss" -print_final_stats=1 -artifact_prefix="$findings/$target/" \
    "$corpus" >"$scratch/$target/log" 2>&1
  echo $? >"$scratch/$target/status"
}

# Only the findings of this run count; earlier ones stay where they are.
stamp="$scratch/.started"
mkdir -p "$scratch"
touch "$stamp"
sleep 1

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }
failed=0
printf '%-20s %12s %10s %6s %8s  %s\n' target executions exec/s new rss_mb result
for target in "${targets[@]}"; do
  log="$scratch/$target/log"
  status="$(cat "$scratch/$target/status" 2>/dev/null || echo 1)"
  found="$(find "$findings/$target" -type f -newer "$stamp" | head -n 1)"
  result=ok
  if [ -n "$found" ]; then
    result="$(basename "$found" | cut -d- -f1): $found"
  elif [ "$status" != 0 ]; then
    result="exit $status, see $log"
  fi
  [ "$result" = ok ] || failed=1
  printf '%-20s %12s %10s %6s %8s  %s\n' "$target" "$(stat number_of_executed_units "$log")" \
    "$(stat average_exec_per_sec "$log")" "$(stat new_units_added "$log")" \
    "$(stat peak_rss_mb "$log")" "$result"
done
exit "$failed"
