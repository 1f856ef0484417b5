#!/usr/bin/env bash
# Sets up (when needed), builds what the main job needs and runs it: the
# default patch rendered through the plug-in bundle to build/demo.wav, and the
# factory preset "Delay Pluck" to build/demo-delay-pluck.wav.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ROOT"

bash scripts/setup.sh
# Only the render tool, the bundle, the engine and the product files: the
# same build/ tree, so scripts/test.sh afterwards builds only the rest.
# Prints each file's path and its peak and RMS levels.
configure_and_build build render_demo
