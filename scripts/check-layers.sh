#!/usr/bin/env bash
# Fails when a library includes a header of a library above it. From the
# bottom: basictools, ipc, ziptool, platform, engine (each of these only what
# it links); jucecorvanelib; wrapperlib; plugin, hostbridge, tools. Test
# programs (any tests/ or benchmarks/ folder, testsupport/) may include
# anything.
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
check_includes() {
  awk -v tree="$tree/" -v library="$1" -v allowed=" ${may_include[$1]} " -v libraries=" $libraries " '
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      number = rest; sub(/:.*/, "", number)
      text = substr(rest, length(number) + 2); sub(/\r$/, "", text)
      if (!match(text, /include[ \t]*[<"][^">]+[">]/)) next
      spec = substr(text, RSTART, RLENGTH); sub(/^include[ \t]*/, "", spec)
      quoted = substr(spec, 1, 1) == "\""
      path = substr(spec, 2, length(spec) - 2)
      relative = substr(file, length(tree) + 1)
      # A quoted path that climbs out of its folder names the folder it lands in.
      if (quoted && path ~ /^\.\.?\//) {
        n = split(relative, parts, "/"); depth = n - 1
        m = split(path, steps, "/")
        for (i = 1; i <= m; i++) {
          if (steps[i] == "..") { if (depth > 0) depth-- }
          else if (steps[i] != ".") parts[++depth] = steps[i]
        }
        path = parts[1]; for (i = 2; i <= depth; i++) path = path "/" parts[i]
      }
      if (index(path, "/") == 0) next
      folder = substr(path, 1, index(path, "/") - 1)
      if (index(libraries, " " folder " ") == 0 || index(allowed, " " folder " ") > 0) next
      printf "%s:%s: %s    (%s may not include %s/)\n", relative, number, text, library, folder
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
)

if [ -n "$report" ]; then
  echo "$report"
  echo "check-layers.sh: $(wc -l <<<"$report") include(s) of a higher layer" >&2
  exit 1
fi
echo "check-layers.sh: no include of a higher layer"
