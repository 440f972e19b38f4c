#!/usr/bin/env bash
# Plays many levels headless with the autopilot and fails when memory or live objects grow with them.
#
#   tools/soak.sh [--draw] [--frames N] LEVELS
#
# --draw draws every frame on the GL device (Mesa's software rasteriser without a GPU: set LP_NUM_THREADS to
# try its thread counts); without it the null renderer runs. Every level prints a "memory:" line. Fails when
#   - the resident memory after the last level is more than SOAK_GROWTH percent (default 1; drawn 5) above
#     what it was once the run was warm (five levels, a quarter of the run and every level played once in),
#   - the peak resident memory is above SOAK_PEAK_MB (default 400),
#   - in runs of 20 levels or more, the most scene objects or device resources alive after a level of the
#     second half is more than 2% above the most of the first half (pools fill up early; a leak keeps going).
# The executable is build/release/app/stick_squad unless SOAK_BIN says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

draw=0
frames=""
while (($#)); do
  case "$1" in
  --draw) draw=1 ;;
  --frames) frames="$2"; shift ;;
  -h | --help) sed -n '2,15p' "$0"; exit 0 ;;
  *) break ;;
  esac
  shift
done
if (($# != 1)) || ! [[ "$1" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/soak.sh [--draw] [--frames N] LEVELS" >&2
  exit 2
fi
levels=$1
bin=${SOAK_BIN:-build/release/app/stick_squad}
growth=${SOAK_GROWTH:-$((draw ? 5 : 1))}
peak_limit=${SOAK_PEAK_MB:-400}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--headless --memory --levels "$levels")
[ -n "$frames" ] && args+=(--frames "$frames")
((draw)) && args+=(--screenshot "$work/last.png")

echo "soak: $bin ${args[*]} (LP_NUM_THREADS=${LP_NUM_THREADS:-default})"
set +e
"$bin" "${args[@]}" >"$work/out.txt" 2>&1
code=$?
set -e
grep '^memory: ' "$work/out.txt" || true
if ((code != 0)); then
  echo "soak: the run failed with exit $code:" >&2
  tail -n 20 "$work/out.txt" >&2
  exit 1
fi

# memory: level 3 (14 played), rss 151.4 MB, peak 153.2 MB, scene objects 812, device meshes 40 textures 12 ...
awk -v growth="$growth" -v peakLimit="$peak_limit" '
  /^memory: / {
    line = $0
    rss = line; sub(/.*rss /, "", rss); sub(/ MB.*/, "", rss)
    pk = line; sub(/.*peak /, "", pk); sub(/ MB.*/, "", pk)
    obj = line; sub(/.*scene objects /, "", obj); sub(/,.*/, "", obj)
    dev = line; sub(/.*device meshes /, "", dev); split(dev, d, /[^0-9]+/)
    n++
    R[n] = rss + 0; O[n] = obj + 0; D[n] = d[1] + d[2] + d[3]
    lv = line; sub(/^memory: level /, "", lv); sub(/ .*/, "", lv); L[n] = lv
    if (pk + 0 > peak) peak = pk + 0
    if (line ~ /played/) last = n
  }
  END {
    bad = 0
    if (n == 0) { print "soak: no memory lines"; exit 1 }
    if (last == 0) last = n
    # Measured from where the run is warm: five levels in, a quarter of the run in, and every level played once
    # (the pools of the horde level are the largest and stay; the allocator reaches its high-water marks in
    # steps over the first few dozen levels, then stays flat).
    base = last < 5 ? last : 5
    if (int(last / 4) > base) base = int(last / 4)
    for (i = 1; i <= last; i++) if (!(L[i] in seen)) { seen[L[i]] = 1; if (i > base) base = i }
    if (R[last] > R[base] * (1 + growth / 100)) {
      printf "soak: resident memory grew from %.1f MB after level %d to %.1f MB after level %d (limit %s%%)\n",
             R[base], base, R[last], last, growth; bad = 1
    }
    if (peak > peakLimit) { printf "soak: peak resident memory %.1f MB is above %s MB\n", peak, peakLimit; bad = 1 }
    if (last >= 20) {
      half = int(last / 2)
      for (i = 1; i <= last; i++) {
        if (i <= half) { if (O[i] > o1) o1 = O[i]; if (D[i] > d1) d1 = D[i] }
        else { if (O[i] > o2) o2 = O[i]; if (D[i] > d2) d2 = D[i] }
      }
      if (o2 > o1 * 1.02) { printf "soak: scene objects grew: at most %d in the first half, %d in the second\n", o1, o2; bad = 1 }
      if (d2 > d1 * 1.02) { printf "soak: device resources grew: at most %d in the first half, %d in the second\n", d1, d2; bad = 1 }
    }
    if (!bad) printf "soak: flat over %d levels (rss %.1f MB after level %d, %.1f MB after the last; peak %.1f MB)\n",
                     last, R[base], base, R[last], peak
    exit bad
  }' "$work/out.txt"
