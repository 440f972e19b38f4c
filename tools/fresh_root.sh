#!/usr/bin/env bash
# The README's commands on a machine that has nothing from earlier work: a new minimal Debian 12 root
# (mmdebstrap --variant=apt) with a clean clone of this commit, where the play command runs headless (it must
# print the level lines) and then the test command, each as a new user would run them.
#   bash tools/fresh_root.sh              the play command, then bash tools/test.sh
#   QUICK=1 bash tools/fresh_root.sh      the play command, then QUICK=1 bash tools/test.sh
#   bash tools/fresh_root.sh test         the test command only (what .ci/run runs)
# The root is made anew every run and removed after it (FRESH_ROOT_KEEP=1 keeps it). What is kept between runs
# lives in FRESH_ROOT_CACHE (default ~/.cache/stick_squad-root): Debian's package archives, the compiler cache
# (FRESH_ROOT_CCACHE=0 compiles everything) and npm's download cache; the web libraries' cache
# (~/.cache/stick_squad-web, tools/web_deps.sh) is shared with this machine. JOBS, QUICK and CI pass through.
# Runs as root (mmdebstrap, mounts, chroot); everything inside runs in its own mount, PID and IPC namespaces, so
# nothing it mounts or starts outlives it.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case "$what" in all | test) ;; *)
  echo "usage: bash tools/fresh_root.sh [all|test]" >&2
  exit 2
  ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_root.sh: run as root (it makes a root file system and mounts /proc and /dev in it): sudo bash $0" >&2
  exit 2
fi
if ! command -v mmdebstrap >/dev/null; then
  echo "installing: mmdebstrap" >&2
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >&2
fi

commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "fresh_root.sh: uncommitted changes are not tested: the root gets a clean clone of $commit" >&2
cache=${FRESH_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stick_squad-root}
web_cache=${WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stick_squad-web}
mkdir -p "$cache/debs/partial" "$cache/ccache" "$cache/npm" "$web_cache"
root=$(mktemp -d "${FRESH_ROOT_DIR:-/var/tmp}/stick_squad-root.XXXXXX")
cleanup() {
  # The namespace took its mounts with it; a mount left by mmdebstrap's hook on a failed run goes here.
  umount -R "$root/var/cache/apt/archives" 2>/dev/null || true
  if [[ "${FRESH_ROOT_KEEP:-0}" == 1 ]]; then echo "fresh_root.sh: kept $root" >&2; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

start=$SECONDS
stamp() { echo "fresh_root.sh: $* ($((SECONDS - start)) s)" >&2; }
# Debian 12 from Debian's own mirrors (bookworm, -updates and -security), its archives kept in the cache.
# The essential packages' archives are kept too (essential/unlink) and no archive is emptied (download/empty).
mmdebstrap --variant=apt --mode=root --quiet --skip=essential/unlink,download/empty \
  --setup-hook='mkdir -p "$1/var/cache/apt/archives" && mount --bind "'"$cache/debs"'" "$1/var/cache/apt/archives"' \
  --customize-hook='umount "$1/var/cache/apt/archives"' \
  bookworm "$root"
stamp "made a minimal Debian 12 root in $root"
home=$root/root
git clone --quiet --no-hardlinks "$PWD" "$home/stick_squad"
git -C "$home/stick_squad" checkout --quiet --detach "$commit"
stamp "cloned $commit"

# This machine may reach the network through a proxy that signs with a certificate authority of its own; the
# root trusts what this machine trusts (node reads it for npm; apt uses Debian's signed archives).
ca=/etc/ssl/certs/ca-certificates.crt
[ -f "$ca" ] && mkdir -p "$root/etc/ssl/host" && cp "$ca" "$root/etc/ssl/host/ca-certificates.crt"

path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
env=(HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive)
[ -f "$ca" ] && env+=(NODE_EXTRA_CA_CERTS=/etc/ssl/host/ca-certificates.crt)
for v in CI QUICK JOBS; do [ -n "${!v:-}" ] && env+=("$v=${!v}"); done
use_ccache=${FRESH_ROOT_CCACHE:-1}
if [[ "$use_ccache" == 1 ]]; then
  # Through Debian's compiler links: gcc, g++, clang and clang++ from PATH go through the cache, while
  # emscripten's own compiler calls do not (ccache does not know emcc).
  path=/usr/lib/ccache:$path
  env+=(CCACHE_DIR=/root/.cache/ccache CCACHE_MAXSIZE=12G
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
fi
env+=(PATH=$path)

# Inside: /proc of its own PID namespace, a /dev with only the devices a container gives (no sound card, no
# GPU, no terminal of this machine), the root's own /tmp, and the caches bind-mounted.
inside=$(
  cat <<'EOF'
set -euo pipefail
r=$1
mount --make-rprivate /
mount -t proc proc "$r/proc"
mount -t tmpfs -o mode=755,nosuid dev "$r/dev"
for d in null zero full random urandom tty; do
  touch "$r/dev/$d"
  mount --bind "/dev/$d" "$r/dev/$d"
done
mkdir -p "$r/dev/pts" "$r/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$r/dev/pts"
ln -s pts/ptmx "$r/dev/ptmx"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$r/dev/shm"
ln -s /proc/self/fd "$r/dev/fd"
ln -s /proc/self/fd/0 "$r/dev/stdin"
ln -s /proc/self/fd/1 "$r/dev/stdout"
ln -s /proc/self/fd/2 "$r/dev/stderr"
chmod 1777 "$r/tmp"
mkdir -p "$r/var/cache/apt/archives" "$r/root/.cache/ccache" "$r/root/.cache/stick_squad-web" "$r/root/.npm"
mount --bind "$2" "$r/var/cache/apt/archives"
mount --bind "$3" "$r/root/.cache/ccache"
mount --bind "$4" "$r/root/.cache/stick_squad-web"
mount --bind "$5" "$r/root/.npm"
shift 5
exec chroot "$r" "$@"
EOF
)
in_root() { # in_root COMMAND...: runs a command in the root, as root, in /root/stick_squad
  unshare --mount --pid --ipc --fork --kill-child bash -c "$inside" inside "$root" "$cache/debs" "$cache/ccache" \
    "$web_cache" "$cache/npm" env -i "${env[@]}" bash -c 'cd /root/stick_squad && "$@"' command "$@"
}

if [[ "$use_ccache" == 1 ]]; then
  # Not one of the README's needs: only the cache that makes the next run's builds fast.
  in_root bash -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends ccache >/dev/null'
  stamp "installed ccache"
fi

if [ "$what" == all ]; then
  log=$(mktemp)
  # The README's play command; without a display it plays every level headless.
  in_root bash tools/play.sh --headless </dev/null 2>&1 | tee "$log"
  levels=$(grep -c '^level [0-9]*: ' "$log" || true)
  rm -f "$log"
  ((levels > 0)) || { echo "fresh_root.sh: the play command printed no level line" >&2; exit 1; }
  stamp "the play command played $levels levels"
fi
# The README's test command.
in_root bash tools/test.sh </dev/null
stamp "the test command passed"
if [[ "$use_ccache" == 1 ]]; then in_root ccache --show-stats | sed -n '1,12p' >&2 || true; fi
