#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display, otherwise headless.
# Arguments go to the game (see --help), e.g. bash tools/play.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/play -j "$(nproc)" --target stick_squad
exec build/play/app/stick_squad "$@"
