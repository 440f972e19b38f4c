#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then builds Release, checks
# every asset, plays every level headless, runs short soaks and fuzzes every content reader briefly; then the web
# build and its tests (tools/web.sh test). Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=${JOBS:-$(nproc)}

# Includes stay inside their layers and owning folders (docs/layers.md), and every source is formatted.
python3 tools/check_includes.py
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
# What is still generated matches its generator: the figure, enemy, prop and effect templates, clips,
# materials and textures, the gallery, the sprites and the sounds. The levels and scenes are edited by hand.
python3 tools/make_content.py
python3 tools/make_gallery.py
python3 tools/make_sprites.py
python3 tools/make_sounds.py >/dev/null
git diff --exit-code assets/

cmake --preset asan
cmake --build --preset asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The tests pick SDL's offscreen (EGL on Mesa) and dummy audio drivers themselves; the preset sets
# GAME_REQUIRE_GL, which turns a GL test that cannot make a context into a failure instead of a skip.
ctest --preset asan -j "$jobs"

# Release: the game and the benchmarks (the tests ran above, benchmark check lines included).
cmake --preset release
cmake --build --preset release -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
build/release/app/stick_squad --check
build/release/app/stick_squad --headless
# QUICK=1 stops here: the check an engineer runs while working; CI runs everything below too.
if [[ "${QUICK:-0}" == 1 ]]; then exit 0; fi
# Short soaks: memory and live objects stay flat, drawn (on Mesa's rasteriser with 2 threads) and not.
LP_NUM_THREADS=2 bash tools/soak.sh --draw --frames 2400 2
# The allocator's resident size steps up to its high-water marks over the first hundred-odd levels (with eight
# levels in the rotation: 57.1 MB at level 50, 54.7 to 57.3 to level 120, then 58.4 MB flat from level 130 to
# 200, +2.3%; +2.8% in a fresh root), while the live object counts, which the soak checks too and which a leak
# moves, stay flat. 200 levels play the horde 25 times. The allowance is about 2.3 MB, as 3% was of the 69 MB
# the run took before the physics world's pools were cut to the pairs it has room for.
SOAK_GROWTH=4 bash tools/soak.sh 200

# Every reader of content under libFuzzer, 15 s a target (tools/fuzz.sh documents a long run).
bash tools/fuzz.sh 15

# The web build: its libraries for WebAssembly (built once, then cached), the page, the unit tests under node
# and the browser test in headless Chromium.
JOBS=$jobs bash tools/web.sh test
