#!/bin/sh
# Set up (first time only), build, and run every test: the window-free
# tests, the window tests on the offscreen platform, and the end-to-end
# checks of the real program under Xvfb with a window manager.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cd "$here/build"
ctest --output-on-failure "$@"
