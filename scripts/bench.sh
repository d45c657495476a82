#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; each prints its ratio
# against the peer it is measured with. Arguments name benchmarks to run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# The renderer benchmarks need no display.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for exe in "$build"/bench/bench_*; do names+=("$(basename "$exe" | sed 's/^bench_//')"); done
fi
# The first core the process may run on, for the one-core races.
first_core="$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')"
for name in "${names[@]}"; do
  exe="$build/bench/bench_$name"
  case "$name" in
    render)
      # The software device against SDL's software renderer, both on one core;
      # then the device's rasteriser on several threads against one, unpinned.
      echo "== bench/$name (one core: $first_core)"
      taskset -c "$first_core" "$exe" --benchmark_filter=VsSdl
      echo "== bench/$name (all cores)"
      "$exe" --benchmark_filter=ThreadsVsOne ;;
    render_gl)
      # llvmpipe reads its thread count once per process.
      echo "== bench/$name (LP_NUM_THREADS=1)"
      LP_NUM_THREADS=1 "$exe"
      echo "== bench/$name (LP_NUM_THREADS default)"
      env -u LP_NUM_THREADS "$exe" ;;
    *)
      echo "== bench/$name"
      "$exe" ;;
  esac
done
