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
for name in "${names[@]}"; do
  echo "== bench/$name"
  "$build/bench/bench_$name"
done
