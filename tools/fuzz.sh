#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan and UBSan everywhere) and runs each for a fixed time, from corpora
# seeded with the shipped assets and the tests' fixtures. A crash leaves its input in build/fuzz/crashes/ and
# fails the script; turn each one into a regression case in the tests.
#   tools/fuzz.sh              15 s per target (what tools/test.sh runs)
#   tools/fuzz.sh 3600         an hour per target; the corpora in build/fuzz/corpus/ grow from run to run
#   tools/fuzz.sh 600 font     only the targets named
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(template check clip material render_texture shader image sound font input_script sheet)

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "${JOBS:-6}" --target $(printf 'fuzz_%s ' "${targets[@]}")

seeds() { # <target>: the files its corpus starts from
  case $1 in
  template | check) find assets tests -name '*.json' -size -64k ;;
  clip) find assets tests -name '*.anim' ;;
  material) find assets tests -name '*.mat' ;;
  shader) find assets tests -name '*.glsl' ;;
  image) find assets tests -name '*.png' -size -128k ;;
  sound) find assets tests -name '*.wav' -size -128k -o -name '*.ogg' ;;
  font) find assets tests -name '*.ttf' ;;
  sheet) find assets tests -name '*.sheet.json' ;; # the seeds of its own name their textures
  esac
  [ -d "fuzz/seeds/$1" ] && find "fuzz/seeds/$1" -type f
  return 0
}

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/fuzz/crashes
failed=0
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  seeds "$t" | while read -r f; do cp -n "$f" "$corpus/$(echo "$f" | tr / _)"; done
  dict=()
  case $t in template | check | clip | sheet) dict=(-dict=fuzz/json.dict) ;; esac
  # A script reaches its error limit only past a hundred bad lines, and its size limit much further.
  max_len=1048576
  [ "$t" = input_script ] && max_len=8388608
  log=build/fuzz/$t.log
  if build/fuzz/fuzz/fuzz_$t "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/"$t"- > "$log" 2>&1; then
    result=ok
  else
    result="FOUND A CRASH (see $log)"
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$t: $runs executions in ${seconds} s, corpus $(find "$corpus" -type f | wc -l) files: $result"
done
exit $failed
