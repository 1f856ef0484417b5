#!/usr/bin/env bash
# Runs a test program inside its own virtual X server (a 24-bit screen), for
# tests whose GUI library objects want a display. CTest starts it through the
# test property set by corvane_add_gtest(... XVFB).
# The server picks a free display itself (-displayfd): "xvfb-run -a" races
# when CTest starts many such tests at once. The program's exit code is
# returned, whatever the server does when it is stopped.
#   xvfb-test.sh [--screen WxHxD] program [arguments...]   (1280x800x24 unless given)
set -u
screen=1280x800x24
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
display=""
read -r -t 30 display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "xvfb-test.sh: the virtual X server did not start" >&2
  cat "$dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
