#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then builds Release, checks
# every asset, plays headless for a few hundred frames and fuzzes every content reader briefly. Installs missing
# Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_WERROR=ON -DGAME_BUILD_BENCH=ON
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No display and no sound card here: GL through SDL's offscreen (EGL) driver on Mesa, the dummy audio driver.
# GAME_REQUIRE_GL turns a GL test that cannot make a context into a failure instead of a skip.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export GAME_REQUIRE_GL=1
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# Release: the game and the benchmarks (the tests ran above, benchmark check lines included).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_WERROR=ON -DGAME_BUILD_TESTS=OFF
cmake --build build/release -j "$jobs"
build/release/app/stick_squad --check
build/release/app/stick_squad --headless --frames 600

# Every reader of content under libFuzzer, 15 s a target (tools/fuzz.sh documents a long run).
bash tools/fuzz.sh 15
