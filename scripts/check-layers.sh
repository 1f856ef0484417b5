#!/usr/bin/env bash
# Fails when a library includes a header of a library above it. From the
# bottom: basictools, ipc, ziptool, platform, engine (each of these only what
# it links); jucecorvanelib; wrapperlib; plugin, hostbridge, tools. Within
# the GUI library (jucecorvanelib/src) every folder has a rank of its own
# (gui_ranks below, from the bottom: the service folders, graphics, the
# builder's core DeclarativeUI, the families of tags, the features, the
# library's top Registration) and includes only its own and lower ones; a
# folder not in the order fails, and so does a call of a family's
# registration (Register...Tags) from the builder's core, which gets the
# families' rows from the top. Test programs (any tests/ or benchmarks/
# folder, testsupport/) may include and call anything.
# Usage: check-layers.sh [tree]   (default: this repository)
# Exit 0 clean, 1 with each offending file, line and text printed, 2 when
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
gui_ranks="Utils:1 Undo:2 AudioFile:3 Performance:4 Preset:5 Samples:6 graphics:7 DeclarativeUI:8
  widgets:9 dialogs:10 actions:11 Midi:12 basics:13 debug:14 Tutorials:15 PresetBrowser:16 Json:17
  UserPresets:18 MultiColumnBrowser:19 SampleBrowser:20 sounddesigner:21 Registration:22"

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
      if (own == target || !(own in rank)) next
      if (!(target in rank)) {
        printf "%s:%s: %s    (folder %s/ is not in the GUI library'"'"'s order)\n", relative, number, text, target
        next
      }
      if (rank[target] > rank[own])
        printf "%s:%s: %s    (%s/ may not include %s/, which is above it)\n", relative, number, text, own, target
    }'
}

# Reads the paths of the sources of jucecorvanelib/src and prints the first
# line of each one in a folder not in the order.
check_gui_order() {
  awk -v tree="$tree/" -v ranks="$gui_ranks" '
    BEGIN {
      n = split(ranks, entries, /[ \t\n]+/)
      for (i = 1; i <= n; i++) if (entries[i] != "") { split(entries[i], kv, ":"); rank[kv[1]] = kv[2] }
    }
    {
      relative = substr($0, length(tree) + 1)
      folder = substr(relative, length("jucecorvanelib/src/") + 1)
      if (index(folder, "/") == 0) next
      folder = substr(folder, 1, index(folder, "/") - 1)
      if (!(folder in rank))
        printf "%s:1: (folder %s/ is not in the GUI library'"'"'s order)\n", relative, folder
    }'
}

# Reads grep's "file:line:text" lines of the builder's core and prints each
# call (or declaration) of a family's registration outside comments.
check_core_calls() {
  awk -v tree="$tree/" '
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      number = rest; sub(/:.*/, "", number)
      text = substr(rest, length(number) + 2); sub(/\r$/, "", text)
      code = text; sub(/\/\/.*/, "", code)
      if (code ~ /^[ \t]*(\/\*|\*)/) next
      if (code !~ /Register[A-Za-z0-9_]*Tags[ \t]*\(/) next
      printf "%s:%s: %s    (DeclarativeUI/ may not name a family'"'"'s registration: the library'"'"'s top hands the rows over)\n", substr(file, length(tree) + 1), number, text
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
    find "$tree/jucecorvanelib/src" -mindepth 2 \
      \( -type d \( -name tests -o -name benchmarks -o -name 'build*' -o -name '.*' \) -prune \) -o \
      \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.cpp' -o -name '*.cc' -o -name '*.in' \) \
        -print \) | LC_ALL=C sort |
      check_gui_order
  fi
  if [ -d "$tree/jucecorvanelib/src/DeclarativeUI" ]; then
    find "$tree/jucecorvanelib/src/DeclarativeUI" \
      \( -type d \( -name tests -o -name benchmarks -o -name '.*' \) -prune \) -o \
      \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.cpp' -o -name '*.cc' \) -print0 \) |
      { xargs -0 -r grep -nHE 'Register[A-Za-z0-9_]*Tags' || true; } |
      check_core_calls
  fi
)

if [ -n "$report" ]; then
  echo "$report"
  echo "check-layers.sh: $(wc -l <<<"$report") line(s) against the order of the layers" >&2
  exit 1
fi
echo "check-layers.sh: no include of a higher layer, no folder outside the order, no call of a family from the core"
