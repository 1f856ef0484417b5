#!/usr/bin/env bash
# Runs HostValuesInArdour.lua (the VST3 entry) and Vst2ParametersInArdour.lua
# (the VST2 entry, as a Linux VST) in Ardour's headless session tool against
# a built bundle, in a home of its own (Ardour's configuration, plug-in
# caches and the instrument's user folders live there and go with it); with
# "exports" after the folder, ExportsInArdour.lua through both entries
# instead; with "edits", EditOrdersInArdour.lua (its session created, then
# reopened in a new process). With a bundle's name and its VST3 class id
# after "exports", ExportsInArdour.lua plays that bundle's instrument through
# its VST3 entry alone (the tests' instrument that aborts in an export).
# Usage: ardour-host-check.sh <bundle folder> [exports [<bundle> <class id>]|edits]
#   (the bundle is trellion_plugin.vst3 unless named)
# The exports and edits run Ardour under gdb (backtrace-on-signal.py): a fatal
# signal prints the crashing thread's backtrace, and crash-verdict.awk reads
# whose the crash is.
# Exit status: 0 passed, 1 failed, 77 skipped: for the exports and edits
# when Ardour died before its verdict, nothing had failed and the backtrace
# shows Ardour's own heap fault: a crash in glibc's allocator with no frame of
# any module inside the bundle. Ardour 7.3's headless export now and then
# corrupts its own heap (an empty MIDI track, no plug-in at all, three
# exports: 6 of 20 runs end so). A crash with a frame of the bundle's modules,
# anywhere else or with no backtrace fails. Every check also reports 77 when
# a script stopped because Ardour made no track for the instrument and its
# log says Ardour failed to register the track's ports (new_instrument_track
# in ArdourCheck.lua): Ardour's own fault under load, before the instrument
# played a block. Scripts run inside ProtectedRun.lua, so a Lua error prints
# its text instead of aborting Ardour's session tool.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Real paths: the crashing program's mappings name its modules so.
bundles=$(cd -P "${1:?bundle folder}" && pwd -P)
name=trellion_plugin
vst3_class=716E76435845574F54524C3350726F63
if [ "${2:-}" = exports ] && [ $# -gt 2 ]; then
  name=${3:?bundle name}
  vst3_class=${4:?VST3 class id}
fi
bundle="$bundles/$name.vst3"
[ -d "$bundle" ] || { echo "no bundle at $bundle" >&2; exit 2; }
command -v ardour7-lua >/dev/null || { echo "ardour7-lua is not installed" >&2; exit 2; }
command -v gdb >/dev/null || { echo "gdb is not installed" >&2; exit 2; }

home=$(mktemp -d -t trellion-ardour.XXXXXX)
trap '[ -n "${TRELLION_ARDOUR_KEEP:-}" ] || rm -rf "$home"' EXIT
mkdir -p "$home/.config/ardour7/scripts" "$home/work"
cp "$here/NoteEveryQuarterSecond.lua" "$here/NotesOnTheTimeline.lua" "$here/LevelOverASecond.lua" \
  "$home/.config/ardour7/scripts/"
# Exports as 32-bit float WAV (Ardour's own format of that name), compared
# sample for sample.
preset=3f6b2c1e-8d4a-4c7e-9a15-2e7d0b9c4f61
mkdir -p "$home/.config/ardour7/export"
cat > "$home/.config/ardour7/export/trellion-check.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset" name="Trellion check">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="1"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="0"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
EOF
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
if [ "$name" = trellion_plugin ]; then
  run "$home/work" env LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -q -f \
    "$module/trellion_plugin.so"
fi
mkdir -p "$home/work-vst2"
# Each step's summary line decides.
failed=0
# Whether a script's log shows it stopped on Ardour's own port fault, with
# nothing failed before.
ardour_port_fault() {
  grep -q '^ardour fault: ' "$1" && grep -q '::register_port: Port already exists' "$1" && ! grep -q '^FAIL' "$1"
}
# One script through one entry: its summary line decides; Ardour dying of a
# signal (not the timeout's) before anything failed only marks the run when
# the crashing thread's backtrace shows Ardour's own heap fault.
died=0
run_checked() {
  local format=$1 script=$2 summary=$3 folder="$home/$4" step=${5:-create}
  mkdir -p "$folder"
  local status=0 log="$folder-$step.txt" verdict whose=
  run "$folder" env TRELLION_ARDOUR_FORMAT="$format" TRELLION_ARDOUR_PRESET=$preset TRELLION_ARDOUR_STEP="$step" \
    TRELLION_ARDOUR_VST3_CLASS=$vst3_class TRELLION_ARDOUR_SCRIPT="$here/$script" \
    timeout -k 10 180 gdb -batch -nx -x "$here/backtrace-on-signal.py" --args /bin/sh "$(command -v ardour7-lua)" \
    "$here/ProtectedRun.lua" > "$log" 2>&1 || status=$?
  grep -E '^(ok|FAIL|info|ardour (export|edit order) check|Error)' "$log" || true
  grep -q "^$summary: all passed" "$log" && return 0
  if [ "$status" -eq 3 ] && ardour_port_fault "$log"; then
    echo "skipped: Ardour made no track in $script ($format), its own port fault"
    died=1
    return 0
  fi
  if [ "$status" -gt 128 ] && [ "$status" -ne 137 ]; then
    grep -E '^crash' "$log" || true
    verdict=$(awk -v bundle="$bundle" -f "$here/crash-verdict.awk" "$log") && whose=ardour
    echo "crash verdict: $verdict"
    if [ -n "$whose" ] && ! grep -q '^FAIL' "$log"; then
      echo "skipped: Ardour ended by signal $((status - 128)) in $script ($format), its own heap fault"
      died=1
      return 0
    fi
    echo "failed: Ardour ended by signal $((status - 128)) in $script ($format)"
  fi
  failed=1
}
if [ "${2:-}" = exports ] || [ "${2:-}" = edits ]; then
  if [ "$2" = exports ]; then
    run_checked vst3 ExportsInArdour.lua "ardour export check vst3" export-vst3
    if [ "$name" = trellion_plugin ]; then
      run_checked vst2 ExportsInArdour.lua "ardour export check vst2" export-vst2
    fi
  else
    run_checked vst3 EditOrdersInArdour.lua "ardour edit order check create" edits
    if [ "$failed" -eq 0 ] && [ "$died" -eq 0 ]; then
      run_checked vst3 EditOrdersInArdour.lua "ardour edit order check reopen" edits reopen
    fi
  fi
  [ "$failed" -eq 0 ] && [ "$died" -eq 1 ] && exit 77
  exit "$failed"
fi
for check in "HostValuesInArdour.lua:work:ardour check" "Vst2ParametersInArdour.lua:work-vst2:ardour vst2 check"; do
  script=${check%%:*}
  rest=${check#*:}
  folder=${rest%%:*}
  summary=${rest#*:}
  for step in create reopen; do
    log="$home/$folder-$step.txt"
    status=0
    run "$home/$folder" env TRELLION_ARDOUR_STEP=$step TRELLION_ARDOUR_SCRIPT="$here/$script" \
      timeout 120 ardour7-lua "$here/ProtectedRun.lua" > "$log" 2>&1 || status=$?
    grep -E '^(ok|FAIL|info|ardour (vst2 )?check|Error)' "$log" || true
    grep -q "^$summary $step: all passed" "$log" && continue
    if [ "$status" -eq 3 ] && ardour_port_fault "$log"; then
      echo "skipped: Ardour made no track in $script ($step), its own port fault"
      died=1
      break
    fi
    failed=1
  done
done
[ "$failed" -eq 0 ] && [ "$died" -eq 1 ] && exit 77
exit "$failed"
