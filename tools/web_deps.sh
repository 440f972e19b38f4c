#!/usr/bin/env bash
# Installs what the web build needs and builds its libraries for WebAssembly once.
#
# SDL2, SDL2_mixer, Bullet and FreeType come from Debian's own source packages, at the versions of the native
# -dev packages, built with emcmake into a cache outside the build tree; the cache is reused while the
# emscripten and source versions match. The header-only libraries (GLM, nlohmann/json, stb, CLI11, fmt) and
# GoogleTest's sources come from their Debian packages. The sources are fetched through a private apt state
# (a deb-src entry for each archive the machine already uses), so the system's own sources stay as they are.
#
# Prints the prefix (include/, lib/, share/) on its last line. WEB_DEPS_CACHE overrides the cache root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh >&2

packages=(emscripten node-acorn nodejs chromium dpkg-dev python3-fonttools sox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm; another vendor's nodejs brings its own.
command -v npm >/dev/null || missing+=(npm)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

version_of() { dpkg-query -W -f='${Version}' "$1"; }
emver=$(emcc --version | head -n1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')
# source package = version of its -dev package
declare -A sources=(
  [libsdl2]=$(version_of libsdl2-dev)
  [libsdl2-mixer]=$(version_of libsdl2-mixer-dev)
  [bullet]=$(version_of libbullet-dev)
  [freetype]=$(version_of libfreetype-dev)
)
upstream() { local v=${1#*:}; v=${v%%+*}; echo "${v%-*}"; }
key="em${emver}-sdl2-$(upstream "${sources[libsdl2]}")-mixer-$(upstream "${sources[libsdl2-mixer]}")"
key+="-bullet-$(upstream "${sources[bullet]}")-freetype-$(upstream "${sources[freetype]}")"
root=${WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stick_squad-web}
prefix=$root/$key
stamp=$prefix/versions.txt
wanted=$(
  echo "emscripten $emver"
  # the build steps of this script, from the line 'jobs=' on: a changed build option rebuilds, a package not
  echo "recipe $(sed -n '/^jobs=/,$p' "$0" | sha1sum | cut -c1-12)"
  for s in "${!sources[@]}"; do echo "$s ${sources[$s]}"; done | sort
)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" == "$wanted" ]; then
  echo "web libraries: $prefix (cached)" >&2
  echo "$prefix"
  exit 0
fi

echo "web libraries: building into $prefix" >&2
rm -rf "$prefix"
work=$prefix/work
mkdir -p "$work" "$prefix/include"

# A private apt state with a deb-src entry for every archive of the system's sources.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
# An archive without sources only warns; a missing source package fails below, by name.
apt-get "${apt_opts[@]}" update -qq >&2 || true
(
  cd "$work"
  for s in "${!sources[@]}"; do
    apt-get "${apt_opts[@]}" source -qq "$s=${sources[$s]}" >>"$work/sources.log" 2>&1 ||
      { tail -n 20 "$work/sources.log" >&2; exit 1; }
  done
)
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

jobs=${WEB_JOBS:-$(nproc)}
build() { # build <name> <source dir> <cmake options>...
  local name=$1 src=$2
  shift 2
  echo "building $name for the web" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

# Side by side: a configure step runs its checks one compiler call at a time, so on a machine of two cores
# one library's checks leave room for another's. SDL2_mixer needs SDL2 installed.
pids=()
{
  build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF
} &
pids+=($!)
build bullet "$(srcdir bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF &
pids+=($!)
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
((failed == 0)) || exit 1

# Header-only libraries from the Debian packages, so the web build never sees the system's /usr/include.
for dir in glm nlohmann stb CLI fmt; do
  cp -r "/usr/include/$dir" "$prefix/include/"
done
cp -r /usr/src/googletest "$prefix/googletest"

rm -rf "$work"
echo "$wanted" >"$stamp"
echo "web libraries: $prefix" >&2
echo "$prefix"
