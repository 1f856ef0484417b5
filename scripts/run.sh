#!/usr/bin/env bash
# Sets up (when needed), builds everything and runs the main job: the
# default patch rendered through the plug-in bundle to build/demo.wav, and the
# factory preset "Delay Pluck" to build/demo-delay-pluck.wav.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"

bash scripts/setup.sh
configure_and_build build ""
# Prints each file's path and its peak and RMS levels.
cmake --build build --target render_demo
