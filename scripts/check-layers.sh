#!/usr/bin/env bash
# Fails when a library includes a header of a library above it. From the
# bottom: basictools, ipc, ziptool, platform, engine (each of these only what
# it links); jucecorvanelib; wrapperlib; plugin, hostbridge, tools. Within
# the GUI library (jucecorvanelib/src) the folders keep one order too, from
# the bottom: the service folders (Utils, Undo, AudioFile, Performance,
# Preset, Samples); graphics; DeclarativeUI; widgets; dialogs; actions; then
# the feature folders, which may use one another. Test programs (any tests/
# or benchmarks/ folder, testsupport/) may include anything.
# Usage: check-layers.sh [tree]   (default: this repository)
# Exit 0 clean, 1 with each offending file, line and include printed, 2 when
# the tree is not there.
set -euo pipefail

tree=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
if [ ! -d "$tree" ]; then
  echo "check-layers.sh: no folder $tree" >&2
  exit 2
fi
tree=$(cd "$tree" && pwd)

lowest="basictools ipc ziptool platform engine"
declare -A may_include=(
  [basictools]="basictools"
  [ipc]="ipc basictools"
  [ziptool]="ziptool basictools"
  [platform]="platform basictools"
  [engine]="engine basictools"
  [jucecorvanelib]="jucecorvanelib $lowest"
  [wrapperlib]="wrapperlib jucecorvanelib $lowest"
  [plugin]="plugin hostbridge tools wrapperlib jucecorvanelib $lowest"
  [hostbridge]="plugin hostbridge tools wrapperlib jucecorvanelib $lowest"
  [tools]="plugin hostbridge tools wrapperlib jucecorvanelib $lowest"
)
libraries="$lowest jucecorvanelib wrapperlib plugin hostbridge tools"

# Reads grep's "file:line:text" and prints each include naming a library
# folder the including library may not use.
# Reads grep's "file:line:text" lines; for each include sets file, number,
# text, relative (the file within the tree) and path (the include, a quoted
# path that climbs out of its folder resolved to where it lands).
read_include='
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      number = rest; sub(/:.*/, "", number)
      text = substr(rest, length(number) + 2); sub(/\r$/, "", text)
      if (!match(text, /include[ \t]*[<"][^">]+[">]/)) next
      spec = substr(text, RSTART, RLENGTH); sub(/^include[ \t]*/, "", spec)
      quoted = substr(spec, 1, 1) == "\""
      path = substr(spec, 2, length(spec) - 2)
      relative = substr(file, length(tree) + 1)
      if (quoted && path ~ /^\.\.?\//) {
        n = split(relative, parts, "/"); depth = n - 1
        m = split(path, steps, "/")
        for (i = 1; i <= m; i++) {
          if (steps[i] == "..") { if (depth > 0) depth-- }
          else if (steps[i] != ".") parts[++depth] = steps[i]
        }
        path = parts[1]; for (i = 2; i <= depth; i++) path = path "/" parts[i]
      }
'

check_includes() {
  awk -v tree="$tree/" -v library="$1" -v allowed=" ${may_include[$1]} " -v libraries=" $libraries " '
    {
'"$read_include"'
      if (index(path, "/") == 0) next
      folder = substr(path, 1, index(path, "/") - 1)
      if (index(libraries, " " folder " ") == 0 || index(allowed, " " folder " ") > 0) next
      printf "%s:%s: %s    (%s may not include %s/)\n", relative, number, text, library, folder
    }'
}

# The GUI library's folders by rank; a folder may include its own rank and
# those below.
gui_ranks="Utils:1 Undo:1 AudioFile:1 Performance:1 Preset:1 Samples:1 graphics:2 DeclarativeUI:3
  widgets:4 dialogs:5 actions:6 PresetBrowser:7 Json:7 UserPresets:7 MultiColumnBrowser:7 Midi:7
  SampleBrowser:7 Tutorials:7 sounddesigner:7 debug:7 basics:7"

# Reads grep's lines for files of jucecorvanelib/src and prints each include
# of a GUI folder above the including one, or of a folder not in the order.
check_gui_folders() {
  awk -v tree="$tree/" -v ranks="$gui_ranks" '
    BEGIN {
      n = split(ranks, entries, /[ \t\n]+/)
      for (i = 1; i <= n; i++) if (entries[i] != "") { split(entries[i], kv, ":"); rank[kv[1]] = kv[2] }
    }
    {
'"$read_include"'
      prefix = "jucecorvanelib/src/"
      if (substr(path, 1, length(prefix)) != prefix) next
      target = substr(path, length(prefix) + 1)
      if (index(target, "/") == 0) next
      target = substr(target, 1, index(target, "/") - 1)
      own = substr(relative, length(prefix) + 1)
      if (index(own, "/") == 0) next
      own = substr(own, 1, index(own, "/") - 1)
      if (own == target) next
      if (!(own in rank)) {
        printf "%s:%s: %s    (folder %s/ is not in the GUI library'"'"'s order)\n", relative, number, text, own
        next
      }
      if (!(target in rank)) {
        printf "%s:%s: %s    (folder %s/ is not in the GUI library'"'"'s order)\n", relative, number, text, target
        next
      }
      if (rank[target] > rank[own])
        printf "%s:%s: %s    (%s/ may not include %s/, which is above it)\n", relative, number, text, own, target
    }'
}

report=$(
  for library in $libraries; do
    [ -d "$tree/$library" ] || continue
    find "$tree/$library" \
      \( -type d \( -name tests -o -name benchmarks -o -name 'build*' -o -name '.*' \) -prune \) -o \
      \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' -o -name '*.ipp' \
        -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.mm' -o -name '*.in' \) \
        -print0 \) |
      { xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include' || true; } |
      check_includes "$library"
  done
  if [ -d "$tree/jucecorvanelib/src" ]; then
    find "$tree/jucecorvanelib/src" \
      \( -type d \( -name tests -o -name benchmarks -o -name 'build*' -o -name '.*' \) -prune \) -o \
      \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.cpp' -o -name '*.cc' -o -name '*.in' \) \
        -print0 \) |
      { xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include' || true; } |
      check_gui_folders
  fi
)

if [ -n "$report" ]; then
  echo "$report"
  echo "check-layers.sh: $(wc -l <<<"$report") include(s) of a higher layer" >&2
  exit 1
fi
echo "check-layers.sh: no include of a higher layer"
