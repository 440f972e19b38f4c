#!/usr/bin/env bash
# Makes docs/screens/ again from the release build: every level at its start, mid-run, in the fight and at the
# boss's fall, and the finish and fail windows, at 540x960 and 1080x1920 (docs/look.md shows them).
#   bash tools/screens.sh [LEVEL...]     (default: every level and both windows)
# The frames come from each level's own headless line (played from that level with seed 1): the first touch
# comes 30 frames in, the fall at the end of the run and the fight. Only the shot frames are drawn
# (GAME_SCREENSHOT_ONLY). Runs JOBS (default 4) shots at once, each on one rasteriser thread; pngquant, where
# installed, makes the files some four times smaller.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/stick_squad
out=docs/screens
jobs=${JOBS:-4}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GAME_DEVICE_BUDGET=gpu LP_NUM_THREADS=1 GAME_SCREENSHOT_ONLY=1
levels=("$@")
windows=0
if [[ ${#levels[@]} == 0 ]]; then
    max=$(grep -o '"MaxLevel": *[0-9]*' assets/Scenes/Game.json | grep -o '[0-9]*$')
    mapfile -t levels < <(seq 1 "$max")
    windows=1
fi

shot() { # NAME LEVEL FRAME SIZE [--input FILE]
    local name=$1 level=$2 frame=$3 size=$4
    shift 4
    "$game" --headless --msaa 4 --level "$level" --levels 2 --size "$size" --frames "$frame" "$@" \
        --screenshot "$out/${name}_$size.png" >/dev/null 2>&1
    if command -v pngquant >/dev/null; then
        pngquant --quality 70-95 --speed 3 --force --output "$out/${name}_$size.png" "$out/${name}_$size.png"
    fi
    echo "$out/${name}_$size.png (level $level, frame $frame)"
}

list=()
for level in "${levels[@]}"; do
    line=$("$game" --headless --level "$level" --levels 1 2>/dev/null | grep "^level $level:")
    run=$(sed -E 's/.*\(run ([0-9.]+) s.*/\1/' <<<"$line")
    boss=$(sed -E 's/.*boss ([0-9.]+) s\).*/\1/' <<<"$line")
    frames=$(awk -v r="$run" -v b="$boss" 'BEGIN {
        printf "%d %d %d %d", 20, 30 + 30 * r, 30 + 60 * (r + b * 0.6), 30 + 60 * (r + b) + 20 }')
    read -r start mid fight fall <<<"$frames"
    for size in 540x960 1080x1920; do
        list+=("level${level}_start $level $start $size" "level${level}_run $level $mid $size"
               "level${level}_fight $level $fight $size" "level${level}_fall $level $fall $size")
        # The finish window of the first level once the stars have flown in: the level's own input replayed,
        # since the autopilot presses no thanks before the panel has settled.
        if [[ $windows == 1 && $level == 1 ]]; then
            end=$("$game" --headless --level 1 --levels 1 --size "$size" 2>/dev/null | sed -nE 's/^run: ([0-9]+) frames.*/\1/p')
            "$game" --headless --level 1 --levels 2 --size "$size" --record "/tmp/finish_$size.input" >/dev/null 2>&1
            # Nothing from the window's opening on: it stays open.
            awk -v end="$end" '/^[0-9]+ / { if ($1 + 0 >= end) next } /^frames / { $2 = end + 100 } { print }' \
                "/tmp/finish_$size.input" >"/tmp/finish_$size.cut" && mv "/tmp/finish_$size.cut" "/tmp/finish_$size.input"
            list+=("finish 1 $((end + 100)) $size --input /tmp/finish_$size.input")
        fi
    done
done
if [[ $windows == 1 ]]; then
    # Level 6 lost on purpose: one touch in the middle, never a steer.
    sed -E 's/^screen .*/screen 1080 1920/; s/^30 1 270.0 480.0$/30 1 540.0 960.0/' \
        $out/fail_540x960.input >/tmp/fail_1080x1920.input
    list+=("fail 6 600 540x960 --input $out/fail_540x960.input" "fail 6 600 1080x1920 --input /tmp/fail_1080x1920.input")
fi

export -f shot
export game out
printf '%s\n' "${list[@]}" | xargs -P "$jobs" -I{} bash -c 'shot {}'
