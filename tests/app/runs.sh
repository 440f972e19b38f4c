#!/usr/bin/env bash
# Runs the game executable as a user would and checks how each kind of run ends.
#   tests/app/runs.sh <stick_squad> <assets dir> <case>
set -uo pipefail
exe=$1
assets=$2
case_name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "FAIL ($case_name): $*"
  [ -f "$work/out.txt" ] && sed 's/^/  | /' "$work/out.txt"
  exit 1
}
# run ARGS...: the exit code in $code, stdout and stderr together in $work/out.txt
run() {
  "$exe" "$@" >"$work/out.txt" 2>&1
  code=$?
}
expect_code() { [ "$code" -eq "$1" ] || fail "exit $code, expected $1"; }
expect_line() { grep -qxF -- "$1" "$work/out.txt" || fail "no line '$1'"; }
expect_once() {
  local n
  n=$(grep -cF -- "$1" "$work/out.txt")
  [ "$n" -eq 1 ] || fail "'$1' printed $n times, expected once"
}
# broken_level NAME SED-SCRIPT: a copy of the assets whose level 1 is edited by the script
broken_level() {
  cp -r "$assets" "$work/$1"
  sed -i "$2" "$work/$1/Levels/Level1.json"
  echo "$work/$1"
}

case "$case_name" in
unplayable)
  # Each a level the game cannot play: one error naming the level, exit 1, and no long run before it. (A zero
  # direction or speed is refused when the level loads, by the fields' limits: tests/playthrough/HostileAssetsTest.)
  declare -A edits=(
    [no_camera]='/"Cam": "Cam",/d'
    [no_boss_group]='/"BossGroup": "Bosses",/d'
    [empty_squad]='s|"Players": \[.*\]|"Players": ["", ""]|'
    [nothing]='1,$c {"name": "Level1"}'
  )
  for name in "${!edits[@]}"; do
    root=$(broken_level "$name" "${edits[$name]}")
    run --headless --levels 5 --assets "$root"
    case_name="unplayable $name"
    expect_code 1
    expect_once "level 1 cannot be played"
    grep -q '^run: [0-9] frames' "$work/out.txt" || fail "the run went on after the level could not be played"
  done
  ;;
frame_limit)
  # --frames ends the run before the game does as asked: it says so and exits 0 (a screenshot command's &&).
  run --headless --frames 50
  expect_code 0
  expect_line "stopped at --frames 50, as asked, before the run's end"
  ;;
signals)
  # SIGTERM or SIGINT ends a recording run after the frame it came in: exit 143 or 130, and the recording
  # replays the same levels up to where it stopped.
  for sig in TERM INT; do
    want=143
    [ "$sig" = INT ] && want=130
    case_name="signals SIG$sig"
    "$exe" --headless --levels 50 --record "$work/r.txt" >"$work/first.txt" 2>&1 &
    pid=$!
    for _ in $(seq 600); do
      grep -q '^level 1:' "$work/first.txt" && break
      sleep 0.1
    done
    kill -"$sig" "$pid"
    wait "$pid"
    code=$?
    cp "$work/first.txt" "$work/out.txt"
    expect_code "$want"
    grep -q "^stopped by SIG$sig after frame [0-9]*\$" "$work/out.txt" || fail "no line saying SIG$sig stopped it"
    grep -q "^input: recorded to $work/r.txt\$" "$work/out.txt" || fail "the recording was not written"
    run --headless --input "$work/r.txt"
    diff <(grep '^level ' "$work/first.txt") <(grep '^level ' "$work/out.txt") >"$work/diff.txt" ||
      fail "the replay's levels differ: $(cat "$work/diff.txt")"
    [ "$(grep -c '^level ' "$work/out.txt")" -ge 1 ] || fail "no level in the replay"
  done
  ;;
no_sound)
  # The system's sound library finds no device: one line says so, the game goes on silent, and the
  # library's own complaints stay off the console.
  ALSA_CONFIG_PATH=/dev/null SDL_AUDIODRIVER=alsa run --headless --levels 1
  expect_code 0
  [ "$(grep -c '^audio: ' "$work/out.txt")" -eq 1 ] || fail "expected one line about the sound"
  ! grep -q 'ALSA lib' "$work/out.txt" || fail "the sound library printed on the console"
  grep -q '^level 1: ' "$work/out.txt" || fail "level 1 was not played"
  ;;
no_display)
  # Asked for a window where no display answers: one line says so and the game plays headless. (SDL starts
  # D-Bus with the video; with no session bus named, D-Bus would try to launch one for the display and leak the
  # buffer of its answer, its own leak: a machine with a display has its session bus.)
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent SDL_VIDEODRIVER=x11 DISPLAY=:97 run --levels 1
  expect_code 0
  expect_once "no window ("
  grep -q '^level 1: ' "$work/out.txt" || fail "level 1 was not played"
  # A screenshot needs a GL device; without one the run ends at once, saying why.
  SDL_VIDEODRIVER=dummy run --headless --frames 5 --screenshot "$work/shot.png"
  expect_code 1
  grep -q '^error: --screenshot: ' "$work/out.txt" || fail "no error about the screenshot"
  [ ! -e "$work/shot.png" ] || fail "a screenshot was written"
  ;;
full_disk)
  # Nothing can be written: a clear error naming the file and why, exit 1, and an old file kept whole.
  run --headless --frames 30 --record /dev/full
  expect_code 1
  expect_line "error: cannot record the input: /dev/full: cannot write (No space left on device)"
  ln -s /dev/full "$work/full.png"
  run --headless --frames 30 --screenshot "$work/full.png"
  expect_code 1
  expect_line "error: --screenshot: $work/full.png: cannot write (No space left on device)"
  mkdir "$work/locked"
  echo "old" >"$work/locked/r.txt"
  chmod a-w "$work/locked"
  if ! touch "$work/locked/probe" 2>/dev/null; then # not as root, who may write anyway
    run --headless --frames 30 --record "$work/locked/r.txt"
    expect_code 1
    [ "$(cat "$work/locked/r.txt")" = old ] || fail "the old recording was not kept whole"
  fi
  chmod u+w "$work/locked"
  ;;
gallery_scripts)
  # The gallery scripts the README's screenshots are played with replay in the gallery they were recorded in,
  # and a gallery that logs no error ends with exit 0 (one that logs any ends with 1: HostileContentTest).
  for script in "$(dirname "$0")"/../../docs/gallery-*.input; do
    case_name="gallery_scripts $(basename "$script")"
    run --headless --gallery --input "$script" --assets "$assets"
    expect_code 0
    expect_line "input: replayed $script"
    ! grep -qE '^error: |^[^ ]+:[0-9]+:[0-9]+: error: ' "$work/out.txt" || fail "an error was logged"
  done
  ;;
drawn_leaks)
  # A drawn run in the sanitizer build ends without a leak report from the GL driver.
  run --headless --frames 30 --screenshot "$work/shot.png"
  expect_code 0
  ! grep -q 'LeakSanitizer' "$work/out.txt" || fail "leaks reported"
  [ -s "$work/shot.png" ] || fail "no screenshot"
  ;;
screenshot_only)
  # Drawing only the last frames gives the picture that drawing every frame gives: nothing drawn carries over.
  run --headless --frames 90 --size 270x480 --screenshot "$work/every.png"
  expect_code 0
  GAME_SCREENSHOT_ONLY=1 run --headless --frames 90 --size 270x480 --screenshot "$work/last.png"
  expect_code 0
  cmp -s "$work/every.png" "$work/last.png" || fail "the last frame alone is drawn differently"
  ;;
*)
  echo "runs.sh: unknown case '$case_name'"
  exit 2
  ;;
esac
echo "ok: $case_name"
