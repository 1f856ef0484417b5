#!/usr/bin/env bash
# Sets up (when needed), builds every target and runs every test:
#   1. the optimised tree (all targets, benchmarks built but not run) and all tests;
#   2. a tree with SANITIZE=address,undefined holding the tests labelled "asan";
#   3. a tree with SANITIZE=thread holding the tests labelled "tsan".
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"

bash scripts/setup.sh

# With TRELLION_PRUNE_TREES=1 (CI) each tree is deleted once its tests
# passed: the three trees' test programs together outgrow a small disk, and
# the compiler cache keeps the next run warm.
prune_tree() {
  if [ "${TRELLION_PRUNE_TREES:-0}" = 1 ]; then
    rm -rf "${ROOT:?}/$1"
  fi
}

run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$ROOT/$dir" --output-on-failure --no-tests=error -j "$JOBS" "$@"
}

configure_and_build build ""
run_ctest build -LE e2e
# End-to-end editor tests drive a real X pointer through the bundle in a host:
# a gesture the host's event loop drops is tried again, up to three times.
run_ctest build -L e2e --repeat until-pass:3
prune_tree build

configure_and_build build-asan sanitizer_tests -DSANITIZE=address,undefined -DTRELLION_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_ctest build-asan -L asan
prune_tree build-asan

configure_and_build build-tsan sanitizer_tests -DSANITIZE=thread -DTRELLION_BUILD_BENCHMARKS=OFF
# ThreadSanitizer of GCC 12 cannot map its shadow memory with the high address
# randomisation of recent kernels; run its tests without randomisation.
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
  setarch "$(uname -m)" -R ctest --test-dir "$ROOT/build-tsan" --output-on-failure --no-tests=error -j "$JOBS" -L tsan
prune_tree build-tsan

echo "test.sh: all tests passed"
