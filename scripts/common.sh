# Shared by run.sh and test.sh: configure and build one tree.
# Usage: configure_and_build <build dir> [target] [cmake options...]
#        configure_tree <build dir> [cmake options...]

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

# ccache hits across fresh clones in other folders (CI) and despite JUCE's __DATE__.
export CCACHE_SLOPPINESS=time_macros
export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR="$ROOT"
# The three trees (optimised, address and thread sanitizers) need about
# this much cache to stay warm between runs.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}

# Usage: configure_tree <build dir> [cmake options...]
configure_tree() {
  local dir=$1
  shift
  local opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if command -v ninja >/dev/null 2>&1; then opts+=(-G Ninja); fi
  if command -v ccache >/dev/null 2>&1; then
    opts+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # A tree configured with another generator cannot be reused.
  if [ -f "$ROOT/$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1 \
     && ! grep -q 'CMAKE_GENERATOR:INTERNAL=Ninja' "$ROOT/$dir/CMakeCache.txt"; then
    rm -rf "${ROOT:?}/$dir"
  fi
  cmake -S "$ROOT" -B "$ROOT/$dir" "${opts[@]}" "$@"
}

configure_and_build() {
  local dir=$1 target=$2
  shift 2
  configure_tree "$dir" "$@"
  if [ -n "$target" ]; then
    cmake --build "$ROOT/$dir" -j "$JOBS" --target "$target"
  else
    cmake --build "$ROOT/$dir" -j "$JOBS"
  fi
}
