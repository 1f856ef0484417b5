#!/usr/bin/env bash
# Sets up (when needed), builds everything and runs the main job.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"

bash scripts/setup.sh
configure_and_build build ""

echo "Built deliverables:"
found=0
for f in "$ROOT"/build/*.vst3 "$ROOT"/build/**/libtrellionEngine.so "$ROOT"/build/**/hostbridge.so; do
  if [ -e "$f" ]; then echo "  $f"; found=1; fi
done
if [ "$found" -eq 0 ]; then
  echo "  (none yet; libraries built:)"
  find "$ROOT/build" -name '*.a' -o -name '*.so' | sort | sed 's/^/  /'
fi
