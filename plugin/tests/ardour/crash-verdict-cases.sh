#!/usr/bin/env bash
# crash-verdict.awk on fixture crash reports (crashes/, as backtrace-on-signal.py
# writes them: Ardour's own crashes and the aborting instrument's are from real
# runs, the heap abort reached from the engine library is put together from
# real frames): only Ardour's own heap fault, with no frame of a module inside
# the bundle under test, reads as Ardour's (status 0, a skip); a frame of any
# module of the bundle, a crash elsewhere or no backtrace fails.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bundles=/build/bundles
failures=0
# fixture | bundle under test | status | verdict's start
while IFS='|' read -r fixture bundle status verdict; do
  out=$(awk -v bundle="$bundles/$bundle" -f "$here/crash-verdict.awk" "$here/crashes/$fixture")
  got=$?
  if [ "$got" -eq "$status" ] && [ "${out#"$verdict"}" != "$out" ]; then
    echo "ok   $fixture against $bundle: $out"
  else
    echo "FAIL $fixture against $bundle: status $got, \"$out\"; expected $status, \"$verdict...\""
    failures=$((failures + 1))
  fi
done <<'CASES'
ardour-heap-segv-in-malloc.txt|trellion_plugin.vst3|0|ardour: SIGSEGV
ardour-heap-abort-in-free.txt|trellion_plugin.vst3|0|ardour: SIGABRT
bundle-aborts-in-process.txt|aborting_instrument.vst3|1|bundle: SIGABRT with a frame in /build/bundles/aborting_instrument.vst3/Contents/x86_64-linux/aborting_instrument.so
bundle-aborts-in-process.txt|trellion_plugin.vst3|1|other: SIGABRT
bundle-heap-abort-in-engine.txt|trellion_plugin.vst3|1|bundle: SIGABRT with a frame in /build/bundles/trellion_plugin.vst3/Contents/Resources/libtrellionEngine.so
ardour-segv-outside-allocator.txt|trellion_plugin.vst3|1|other: SIGSEGV
no-frames.txt|trellion_plugin.vst3|1|unreadable
no-crash-line.txt|trellion_plugin.vst3|1|unreadable
CASES
[ "$failures" -eq 0 ] && echo "crash verdicts: all passed" || echo "crash verdicts: $failures failed"
exit $((failures > 0))
