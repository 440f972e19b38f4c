#!/usr/bin/env bash
# The game for the browser (WebAssembly, Debian's emscripten).
#   bash tools/web.sh          builds, then serves the page on 127.0.0.1 (WEB_PORT, default 8080)
#   bash tools/web.sh build    builds only: build/web/app/index.html, .js, .wasm and .data
#   bash tools/web.sh test     builds, runs the unit tests under node and the browser test in headless Chromium
# The first run installs emscripten, node, chromium, fontTools and sox and builds the libraries once
# (tools/web_deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
case "$mode" in serve | build | test) ;; *)
  echo "usage: bash tools/web.sh [serve|build|test]" >&2
  exit 2
  ;;
esac
jobs=${JOBS:-$(nproc)}

GAME_WEB_PREFIX=$(bash tools/web_deps.sh)
export GAME_WEB_PREFIX
export NODE_PATH=/usr/share/nodejs # the JS optimiser of optimised links needs Debian's acorn
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" ${WEB_TARGET:+--target "$WEB_TARGET"}

case "$mode" in
serve)
  port=${WEB_PORT:-8080}
  echo "serving the web build at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/app
  ;;
test)
  ctest --preset web -j "$jobs" --timeout 300
  # The browser test compares the page's autopilot with the native headless run of the same seed.
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target stick_squad
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  node web/browser_test.mjs --build build/web/app --native build/release/app/stick_squad
  ;;
esac
