#!/usr/bin/env bash
# Runs the export check (ardour-host-check.sh ... exports) on a bundle whose
# instrument crashes in an export and passes only when the check failed
# (status 1, never the skip's 77) with a backtrace whose crashing thread has
# a frame in the bundle's module; skipped (77) only when Ardour failed to
# make the instrument's track, its own port fault.
# Usage: expect-crash-failure.sh <bundle folder> <bundle name> <VST3 class id>
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(cd -P "${1:?bundle folder}" && pwd -P)
name=${2:?bundle name}
module="$folder/$name.vst3/Contents/x86_64-linux/$name.so"
output=$("$here/ardour-host-check.sh" "$folder" exports "$name" "${3:?VST3 class id}" 2>&1)
status=$?
printf '%s\n' "$output"
# Ardour made no track, before the instrument ran: nothing to tell here.
if [ "$status" -eq 77 ] && grep -q "its own port fault" <<<"$output"; then exit 77; fi
[ "$status" -eq 1 ] || { echo "expected the check to fail (1), it ended with $status"; exit 1; }
grep -qF "crash verdict: bundle: " <<<"$output" || { echo "expected the crash to be the bundle's"; exit 1; }
grep -qE "^crash frame #[0-9]+ 0x[0-9a-f]+ .* in $module\$" <<<"$output" \
  || { echo "expected a frame in $module"; exit 1; }
echo "the check failed on the instrument's crash, naming its module"
