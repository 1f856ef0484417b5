#!/usr/bin/env bash
# Sets up (when needed), builds every target and runs every test:
#   1. the optimised tree (all targets, benchmarks built but not run) and all tests;
#   2. a tree with SANITIZE=address,undefined holding the tests labelled "asan";
#   3. a tree with SANITIZE=thread holding the tests labelled "tsan".
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"

bash scripts/setup.sh

# No library includes a folder above it (the README's Layout order).
bash scripts/check-layers.sh
# GUI-file numbers go through the checked readers, other texts through the
# C-locale functions (scripts/check-numbers.allow lists the exceptions).
bash scripts/check-numbers.sh
# Every file, folder, test case and test program the README, docs/ and the
# folders' READMEs name is in the tree.
bash scripts/check-docs.sh

# Each tree is deleted once its tests passed, unless TRELLION_KEEP_TREES=1:
# the three trees together outgrow an ordinary disk, and the compiler cache
# keeps the next run warm. CI and a newcomer run the same.
prune_tree() {
  if [ "${TRELLION_KEEP_TREES:-0}" != 1 ]; then
    rm -rf "${ROOT:?}/$1"
  fi
}

# A tree's (or shard's) test programs go once their cases passed, unless
# TRELLION_KEEP_TEST_PROGRAMS=1; the objects stay, so the next run only links.
remove_test_programs() {
  if [ "${TRELLION_KEEP_TEST_PROGRAMS:-0}" != 1 ]; then
    xargs -r rm -f <"$1"
  fi
}

run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$ROOT/$dir" --output-on-failure --no-tests=error -j "$JOBS" "$@"
}

# A tree built in the background (setsid: its own process group) stops
# with the script.
BACKGROUND_PID=""
stop_background_build() {
  if [ -n "$BACKGROUND_PID" ]; then
    kill -- -"$BACKGROUND_PID" 2>/dev/null || true
    wait "$BACKGROUND_PID" 2>/dev/null || true
    BACKGROUND_PID=""
  fi
}
trap stop_background_build EXIT

# Sanitizer programs each link the whole toolkit: a tree holding all of them
# outgrows an ordinary disk. They are built and run one shard at a time, and
# each shard's programs go once its cases passed (the tree's libraries stay),
# unless TRELLION_KEEP_TEST_PROGRAMS=1.
SHARDS=4
configure_sanitizer_tree() {
  configure_tree "$1" -DSANITIZE="$2" -DTRELLION_BUILD_BENCHMARKS=OFF \
    -DTRELLION_SANITIZER_SHARDS=$SHARDS
}
# A process of the tree's programs left once its cases ran is stopped: under
# the thread sanitizer the toolkit's fork of the host (it asks gsettings for
# the desktop theme) can hang in the child before its exec, spinning for good.
stop_leftover_programs() {
  local proc exe
  for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    case $exe in
      "$ROOT/$1/"*) kill -KILL "${proc#/proc/}" 2>/dev/null || true ;;
    esac
  done
}
for_each_shard() {
  local dir=$1 label=$2
  shift 2
  local shard
  for shard in $(seq 1 $SHARDS); do
    cmake --build "$ROOT/$dir" -j "$JOBS" --target "sanitizer_tests_$shard"
    "$@" ctest --test-dir "$ROOT/$dir" --output-on-failure --no-tests=error -j "$JOBS" \
      -L "$label" -L "shard$shard(-|\$)"
    stop_leftover_programs "$dir"
    remove_test_programs "$ROOT/$dir/sanitizer-shards/$shard.txt"
  done
}

configure_and_build build ""
run_ctest build -LE e2e
# From here on the tree's end-to-end programs are the only ones run.
grep -vxF -f "$ROOT/build/e2e-programs.txt" "$ROOT/build/test-programs.txt" \
  >"$ROOT/build/unit-programs.txt" || true
remove_test_programs "$ROOT/build/unit-programs.txt"

# The end-to-end cases mostly wait for their gestures and leave most cores
# idle: beside them, at the lowest priority, the address-sanitizer tree
# builds its first shard, which holds the tree's libraries. Should it fail,
# the shard's build in the foreground below shows why.
configure_sanitizer_tree build-asan address,undefined
setsid nice -n 19 cmake --build "$ROOT/build-asan" -j "$JOBS" --target sanitizer_tests_1 \
  >"$ROOT/build-asan/background-build.log" 2>&1 &
BACKGROUND_PID=$!
# End-to-end editor tests drive a real X pointer through the bundle in a host,
# each case once, on a virtual X server, home and temporary folder of its own,
# side by side (as many as their processor count lets -j run).
run_ctest build -L e2e
stop_leftover_programs build
wait "$BACKGROUND_PID" || echo "test.sh: the address-sanitizer tree's background build failed; building it again"
BACKGROUND_PID=""
# The tree's test programs: the sanitizer trees need the disk.
remove_test_programs "$ROOT/build/test-programs.txt"
prune_tree build

# intercept_tls_get_addr=0: the runtime of GCC 12 takes a module's dynamic
# TLS block that happens to start 16 bytes into a page for one with a
# pre-2.19 glibc header, reads the words before it as a range, and its leak
# check's tracer then dies on that range at exit ("Tracer caught signal 11")
# in a program whose cases all passed. The bundle's module has such blocks;
# glibc allocates them on the heap, so the check still sees what they hold.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  for_each_shard build-asan asan env
prune_tree build-asan

# ThreadSanitizer of GCC 12 cannot map its shadow memory with the high address
# randomisation of recent kernels; run its tests without randomisation.
configure_sanitizer_tree build-tsan thread
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/scripts/tsan-suppressions.txt} \
  for_each_shard build-tsan tsan setarch "$(uname -m)" -R
prune_tree build-tsan

echo "test.sh: all tests passed"
