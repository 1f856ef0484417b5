#!/usr/bin/env bash
# Fails when the documents name a file, folder, test case or test program the
# tree does not have. It reads README.md, docs/*.md and every folder's
# README.md: the words between backticks and the lines of fenced code blocks.
#   - A word with a "/" is a path. It starts from the document's folder when
#     it begins with "./" or "../", from the top of the tree when its first
#     part is a top-level folder, else from the nearest of the document's
#     folder and those above it that holds its first part (a path whose first
#     part is nowhere, "Contents/Resources" or "gui/", is not the tree's and
#     is left alone). A "*" must match something; a path without an
#     extension may name a file pair ("ipc/LocalSocketServer").
#   - A word "<lowercase>_tests" or "<lowercase>_benchmarks" (alone or as a
#     path's last part) is a program: a CMake file must create it.
#   - A word "Suite.Case", "Suite.*" or "Suite." (from "-R '^Suite\.'" or
#     "--gtest_filter=") is a GoogleTest case or suite: a source must define
#     it with TEST, TEST_F, TEST_P or TYPED_TEST, or a CMake add_test name it.
# Words holding "<", "$", "~", "=" and the like are patterns or commands, not
# names, and build trees ("build/...") are not in the checkout.
# Usage: check-docs.sh [tree]   (default: this repository)
# Exit 0 clean, 1 with each finding as "file:line: text", 2 when the tree is
# not there.
set -euo pipefail

tree=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
if [ ! -d "$tree" ]; then
  echo "check-docs.sh: no folder $tree" >&2
  exit 2
fi
tree=$(cd "$tree" && pwd)
cd "$tree"

top_level=" basictools ipc ziptool platform engine jucecorvanelib wrapperlib plugin hostbridge tools testsupport resources scripts cmake docs .ci "
for entry in *; do
  case $entry in build*) continue ;; esac
  [ -e "$entry" ] && top_level+="$entry "
done

documents=()
[ -f README.md ] && documents+=(README.md)
for document in docs/*.md; do
  [ -f "$document" ] && documents+=("$document")
done
# (-mindepth would also keep the prunes from reaching the top-level folders.)
while IFS= read -r -d '' document; do
  [ "$document" = ./README.md ] && continue
  documents+=("${document#./}")
done < <(find . \( -type d \( -name 'build*' -o -name '.?*' -o -name docs \) -prune \) -o \
  \( -type f -name README.md -print0 \) | sort -z)

sources() {
  find . \( -type d \( -name 'build*' -o -name '.?*' \) -prune \) -o \
    \( -type f \( -name "$@" \) -print0 \)
}

# "Suite.Case" of every case the sources define, and "Suite." of every suite.
cases=$(
  { sources '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' |
      { xargs -0 -r grep -hoE '\b(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[[:space:]]*\([[:space:]]*[A-Za-z0-9_]+[[:space:]]*,[[:space:]]*[A-Za-z0-9_]+' || true; } |
      sed -E 's/^[A-Z_]+[[:space:]]*\([[:space:]]*([A-Za-z0-9_]+)[[:space:]]*,[[:space:]]*([A-Za-z0-9_]+)$/\1.\2/'
    sources 'CMakeLists.txt' -o -name '*.cmake' |
      { xargs -0 -r grep -hoE 'add_test[[:space:]]*\([[:space:]]*NAME[[:space:]]+[A-Za-z0-9_]+\.[A-Za-z0-9_]+' || true; } |
      sed -E 's/.*NAME[[:space:]]+//'
  } | awk -F. '{ print; print $1 "." }' | sort -u
)
# Every name a CMake command opens with: the programs the tree can build.
programs=$(
  sources 'CMakeLists.txt' -o -name '*.cmake' |
    { xargs -0 -r grep -hoE '\([[:space:]]*[a-z][a-z0-9_]*_(tests|benchmarks)\b' || true; } |
    sed -E 's/^\([[:space:]]*//' | sort -u
)

# "document:line:word" for each word of a backtick span or a fenced block.
words() {
  awk '
    FNR == 1 { fenced = 0 }
    /^[ \t]*```/ { fenced = !fenced; next }
    {
      line = $0
      if (fenced) { emit(line); next }
      while (match(line, /`[^`]+`/)) {
        emit(substr(line, RSTART + 1, RLENGTH - 2))
        line = substr(line, RSTART + RLENGTH)
      }
    }
    function emit(text,    n, parts, i) {
      n = split(text, parts, /[ \t]+/)
      for (i = 1; i <= n; i++) if (parts[i] != "") print FILENAME ":" FNR ":" parts[i]
    }' "$@"
}

resolves() {
  local path=$1
  if [[ $path == *'*'* ]]; then
    compgen -G "$path" >/dev/null
  else
    [ -e "$path" ] || compgen -G "$path.*" >/dev/null
  fi
}

report=""
finding() {
  report+="$1: $2"$'\n'
}

while IFS= read -r entry; do
  document=${entry%%:*}
  rest=${entry#*:}
  line=${rest%%:*}
  word=${rest#*:}
  where="$document:$line"

  word=${word#--gtest_filter=}
  word=${word#[\'\"(]}
  word=${word%[\'\"),;:.]}
  word=${word%[\'\"),;:]}
  # -R '^Suite\.'  ->  Suite.
  word=${word#^}
  word=${word//\\./.}
  word=${word%\$}

  if [[ $word =~ ^[A-Z][A-Za-z0-9_]*\.([A-Z][A-Za-z0-9_]*|\*)?$ ]]; then
    name=${word%\*}
    grep -qxF -- "$name" <<<"$cases" || finding "$where" "no test case or suite $word is defined"
    continue
  fi
  case $word in *'<'* | *'>'* | *'$'* | *'~'* | *'='* | *'{'* | *'|'* | *"\\"* | *'...'* | *'://'* | -* | /*) continue ;; esac

  last=${word%/}
  last=${last##*/}
  if [[ $last =~ ^[a-z][a-z0-9_]*_(tests|benchmarks)$ ]]; then
    grep -qxF -- "$last" <<<"$programs" || finding "$where" "no CMake file creates the program $last"
    continue
  fi

  [[ $word == */* ]] || continue
  word=${word%%#*}
  word=$(sed -E 's/:[0-9]+(-[0-9]+)?$//' <<<"$word")
  [ -n "$word" ] || continue
  folder=$(dirname "$document")
  case $word in
    # A command's "./scripts/..." runs from the top of the tree.
    ./*) base=$folder; resolves "$base/$word" || base=. ;;
    ../*) base=$folder ;;
    *)
      first=${word%%/*}
      # What a build writes is not in the checkout.
      case $first in build*) continue ;; esac
      base=""
      if [[ $top_level == *" $first "* ]]; then
        base=.
      else
        candidate=$folder
        while :; do
          if [ -e "$candidate/$first" ]; then
            base=$candidate
            break
          fi
          [ "$candidate" = . ] && break
          candidate=$(dirname "$candidate")
        done
      fi
      [ -n "$base" ] || continue
      ;;
  esac
  resolves "$base/$word" || finding "$where" "no file or folder $word"
done < <(words "${documents[@]}")

if [ -n "$report" ]; then
  printf '%s' "$report"
  echo "check-docs.sh: $(printf '%s' "$report" | wc -l) name(s) in the documents that the tree does not have" >&2
  exit 1
fi
echo "check-docs.sh: every file, folder, test and program the documents name is in the tree"
