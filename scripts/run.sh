#!/usr/bin/env bash
# Builds the game in Release, with its sample data (data/ drawn and packed
# into build/release/gamedata: "game.ini" and "Game.pak"), and starts it there.
# Arguments pass through (-null_renderer, -gl, -dx9, -dx8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

game="$build/game/Runstead"
if [ ! -x "$game" ]; then
  echo "run.sh: there is no game program yet: only the framework is built." >&2
  exit 2
fi
cd "$build/gamedata"
exec "$game" "$@"
