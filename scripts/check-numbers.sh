#!/usr/bin/env bash
# Fails when product sources (jucecorvanelib/src, wrapperlib/src, plugin/,
# tools/; tests/ and benchmarks/ folders excepted) read numbers with the C
# and C++ libraries' text readers (atoi, atol, atof, the strto* family
# strtol, strtoll, strtoul, strtoull, strtod, strtof, strtold, the sto*
# family stoi, stol, stoll, stoul, stoull, stof, stod, stold, and sscanf),
# with basictools' forms of them (stlutils::StoI, StoUL, StoF, StoD and the
# C-locale AtofC, StofC, StrtodC, StrtofC), with JUCE's String readers
# (getIntValue, getFloatValue, getDoubleValue, getLargeIntValue), or write
# floats with printf-style %f, %e, %g or %a. Each of them takes a leading
# number and ignores what follows, or reads in the process's locale. A
# std::from_chars call must look at where its reading stopped: its result's
# ptr, or the first name of a structured binding of it, used within the
# next eight lines; a call whose end is dropped (".ec" alone, a bare call)
# takes "12abc" as 12. GUI
# files and skins go through XMLUtils' checked readers, which evaluate the
# whole text in the C locale and refuse what the attribute cannot hold;
# other outside texts (presets, MIDI configurations, imported playlists,
# content, mapping and controller files, tutorials, remote commands, typed
# values) through the readers of basictools/stl/CLocaleNumbers.h
# (ReadIntegerText, ReadNumberText and their kin). Floats are written with
# basictools' C-locale functions (SnprintfC, FormatC).
# The rest is listed in scripts/check-numbers.allow, one line each:
#   <path>:<text of the line> -- <why it is safe>
# An entry allows the lines of that file that hold the text; an entry that
# allows nothing fails, so the list cannot outlive the code.
# Usage: check-numbers.sh [tree]   (default: this repository)
# Exit 0 clean, 1 with each offending file, line and text printed (or a bad
# or stale allow-list entry), 2 when the tree is not there.
set -euo pipefail

tree=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
if [ ! -d "$tree" ]; then
  echo "check-numbers.sh: no folder $tree" >&2
  exit 2
fi
tree=$(cd "$tree" && pwd)
allow="$tree/scripts/check-numbers.allow"

folders=()
for folder in jucecorvanelib/src wrapperlib/src plugin tools; do
  [ -d "$tree/$folder" ] && folders+=("$tree/$folder")
done

sources() {
  [ ${#folders[@]} -eq 0 ] && return 0
  find "${folders[@]}" \
    \( -type d \( -name tests -o -name benchmarks -o -name 'build*' -o -name '.*' \) -prune \) -o \
    \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' -o -name '*.ipp' \
      -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.mm' \) -print0 \)
}

# Reads NUL-separated file names; prints "relative:line: text    (why)" for
# each offending line. Comments are left out; a printf-style call is read up
# to its closing parenthesis (a few lines at most) so that a format on the
# next line is seen.
# shellcheck disable=SC2016  # the awk program's $0 is awk's
scan() {
  xargs -0 -r awk -v tree="$tree/" \
    -v reader='(^|[^A-Za-z0-9_])(std::)?(atoi|atol|atoll|atof|stoi|stol|stoll|stoul|stoull|stof|stod|stold|strtod|strtof|strtold|strtol|strtoll|strtoul|strtoull|sscanf|StoI|StoUL|StoF|StoD|AtofC|StofC|StrtodC|StrtofC|getIntValue|getFloatValue|getDoubleValue|getLargeIntValue)[ \t]*[(]' \
    -v printer='(^|[^A-Za-z0-9_:]|std::)(v?f?printf|v?s?n?printf|v?as?printf|dprintf)[ \t]*[(]' \
    -v float='%[-+ #0]*([0-9]+|[*])?([.]([0-9]+|[*])?)?[lL]?[aAeEfFgG]' '
    # The line without its comments; a block comment may span lines.
    function code(line,    out, at, block) {
      sub(/\r$/, "", line)
      out = ""
      while (line != "") {
        if (inBlock) {
          at = index(line, "*/")
          if (at == 0) return out
          line = substr(line, at + 2); inBlock = 0
          continue
        }
        at = index(line, "//"); block = index(line, "/*")
        if (at > 0 && (block == 0 || at < block)) return out substr(line, 1, at - 1)
        if (block == 0) return out line
        out = out substr(line, 1, block - 1) " "
        line = substr(line, block + 2); inBlock = 1
      }
      return out
    }
    function depth(text,    copy, opened, closed) {
      copy = text; opened = gsub(/[(]/, "", copy)
      copy = text; closed = gsub(/[)]/, "", copy)
      return opened - closed
    }
    function remember() {
      start = FNR; first = $0
      sub(/\r$/, "", first); sub(/^[ \t]+/, "", first)
    }
    function reportIn(file, why) {
      printf "%s:%d: %s    (%s)\n", substr(file, length(tree) + 1), start, first, why
    }
    function report(why) { reportIn(FILENAME, why) }
    # A from_chars result waiting for its end to be looked at.
    function dropEnd() {
      if (endName != "") {
        start = endStart; first = endFirst
        reportIn(endFile, "from_chars without its end compared")
      }
      endName = ""
    }
    function usesEnd(text) {
      if (endKind == "result") return text ~ ("(^|[^A-Za-z0-9_])" endName "[ \t]*[.][ \t]*ptr([^A-Za-z0-9_]|$)")
      return text ~ ("(^|[^A-Za-z0-9_.>])" endName "([^A-Za-z0-9_]|$)")
    }
    function fromChars(text,    call, binding) {
      call = substr(text, RSTART)
      remember()
      # The ptr of the call itself, on its line.
      if (call ~ /[)][ \t]*[.][ \t]*ptr([^A-Za-z0-9_]|$)/) return
      binding = substr(text, 1, RSTART - 1)
      if (match(binding, /[[][ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*,[^]]*[]][ \t]*[={(][ \t]*$/)) {
        endName = substr(binding, RSTART, RLENGTH); sub(/^[[][ \t]*/, "", endName); sub(/[ \t]*,.*$/, "", endName)
        endKind = "binding"
      } else if (match(binding, /[A-Za-z_][A-Za-z0-9_]*[ \t]*[={(][ \t]*$/)) {
        endName = substr(binding, RSTART, RLENGTH); sub(/[ \t]*[={(][ \t]*$/, "", endName)
        endKind = "result"
      } else {
        report("from_chars without its end compared")
        return
      }
      endStart = start; endFirst = first; endFile = FILENAME; endLeft = 8
    }
    FNR == 1 { if (FNR != NR) dropEnd(); pending = 0; inBlock = 0; endName = "" }
    END { dropEnd() }
    {
      text = code($0)
      if (endName != "") {
        if (usesEnd(text)) endName = ""
        else if (--endLeft <= 0) dropEnd()
      }
      if (match(text, /(^|[^A-Za-z0-9_])(std::)?from_chars[ \t]*[(]/)) {
        if (endName != "") dropEnd()
        fromChars(text)
      }
      if (pending) {
        call = call " " text
        if (depth(call) <= 0 || ++lines >= 8) {
          pending = 0
          if (call ~ float) report("float written with a printf-style format")
        }
        next
      }
      if (text ~ reader) {
        remember()
        report("C number reader")
      }
      if (match(text, printer)) {
        remember()
        call = substr(text, RSTART); lines = 0
        if (depth(call) > 0) pending = 1
        else if (call ~ float) report("float written with a printf-style format")
      }
    }'
}

found=$(sources | scan)

# The allow list: entries as "path:text -- reason", each allowing the lines
# of that file that hold the text.
problems=""
if [ -f "$allow" ]; then
  entries=$(grep -vE '^[[:space:]]*(#|$)' "$allow" || true)
  while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    path=${entry%%:*}
    rest=${entry#*:}
    text=${rest%% -- *}
    reason=${rest#* -- }
    if [ "$path" = "$entry" ] || [ -z "$path" ] || [ -z "$text" ] || [ "$text" = "$rest" ] || [ -z "${reason// /}" ]; then
      problems+="check-numbers.allow: not \"<path>:<text> -- <why it is safe>\": $entry"$'\n'
      continue
    fi
    kept=""
    used=0
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      file=${line%%:*}
      body=${line#*:}; body=${body#*: }
      if [ "$file" = "$path" ] && [[ "$body" == *"$text"* ]]; then
        used=1
      else
        kept+="$line"$'\n'
      fi
    done <<<"$found"
    found=${kept%$'\n'}
    if [ "$used" = 0 ]; then
      problems+="check-numbers.allow: allows nothing (remove it): $entry"$'\n'
    fi
  done <<<"$entries"
fi

report=$(printf '%s\n%s' "$found" "${problems%$'\n'}" | sed '/^$/d')
if [ -n "$report" ]; then
  echo "$report"
  echo "check-numbers.sh: $(wc -l <<<"$report") finding(s): read the numbers with the checked readers or the C-locale functions" >&2
  exit 1
fi
echo "check-numbers.sh: every number goes through the checked readers or the C-locale functions"
