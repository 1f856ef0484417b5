#!/usr/bin/env bash
# Runs HostValuesInArdour.lua (the VST3 entry) and Vst2ParametersInArdour.lua
# (the VST2 entry, as a Linux VST) in Ardour's headless session tool against
# a built bundle, in a home of its own (Ardour's configuration, plug-in
# caches and the instrument's user folders live there and go with it).
# Usage: ardour-host-check.sh <bundle folder holding trellion_plugin.vst3>
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bundles=$(cd "${1:?bundle folder}" && pwd)
bundle="$bundles/trellion_plugin.vst3"
[ -d "$bundle" ] || { echo "no bundle at $bundle" >&2; exit 2; }
command -v ardour7-lua >/dev/null || { echo "ardour7-lua is not installed" >&2; exit 2; }

home=$(mktemp -d -t trellion-ardour.XXXXXX)
trap '[ -n "${TRELLION_ARDOUR_KEEP:-}" ] || rm -rf "$home"' EXIT
mkdir -p "$home/.config/ardour7/scripts" "$home/work"
cp "$here/NoteEveryQuarterSecond.lua" "$here/LevelOverASecond.lua" "$home/.config/ardour7/scripts/"
# The dummy backend is hidden unless the configuration asks for it.
cat > "$home/.config/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
EOF

module="$bundle/Contents/x86_64-linux"
run() {
  env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$home" VST3_PATH="$bundles" LXVST_PATH="$module" \
    TRELLION_ARDOUR_SCRIPTS="$here" TRELLION_ARDOUR_WORK="$1" "${@:2}"
}
# Ardour's sessions list plug-ins from its scanners' caches.
run "$home/work" env LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f "$bundle"
run "$home/work" env LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -q -f \
  "$module/trellion_plugin.so"
mkdir -p "$home/work-vst2"
# Each step's summary line decides.
failed=0
for check in "HostValuesInArdour.lua:work:ardour check" "Vst2ParametersInArdour.lua:work-vst2:ardour vst2 check"; do
  script=${check%%:*}
  rest=${check#*:}
  folder=${rest%%:*}
  summary=${rest#*:}
  for step in create reopen; do
    run "$home/$folder" env TRELLION_ARDOUR_STEP=$step timeout 120 ardour7-lua "$here/$script" \
      > "$home/$folder-$step.txt" 2>&1 || true
    grep -E '^(ok|FAIL|info|ardour (vst2 )?check|Error)' "$home/$folder-$step.txt" || true
    grep -q "^$summary $step: all passed" "$home/$folder-$step.txt" || failed=1
  done
done
exit "$failed"
