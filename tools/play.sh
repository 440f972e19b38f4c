#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display, otherwise headless with the autopilot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target stick_squad
exec build/release/app/stick_squad "$@"
