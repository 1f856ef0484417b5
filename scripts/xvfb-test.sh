#!/usr/bin/env bash
# Runs a test program inside its own virtual X server (a 24-bit screen), for
# tests whose GUI library objects want a display. CTest starts it through the
# test property set by corvane_add_gtest(... XVFB).
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
