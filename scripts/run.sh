#!/usr/bin/env bash
# Builds the game in Release, with its sample data (data/ drawn and packed
# into "game.ini" and "Game.pak", which the build puts beside the program in
# build/release/game), and starts it there. Only the program and what it
# depends on are built: no fuzz replay programs, no tools it does not use.
# Arguments pass through (-null_renderer, -gl, -dx9, -dx8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target Runstead

game="$build/game/Runstead"
cd "$build/game"
exec "$game" "$@"
