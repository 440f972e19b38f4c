#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display, otherwise headless.
# Arguments go to the game (see --help), e.g. bash tools/play.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec build/play/app/stick_squad "$@"
