#!/bin/sh
# Install what the Linux tests need (first time only), build, and run every
# Linux test: the window-free tests, the window tests on the offscreen
# platform, the end-to-end checks of the real program under Xvfb and
# weston, the Debian package, and the fuzz targets with the full power-cut
# enumeration. Arguments go to ctest (-L unit, -R NAME). Windows has its
# own command: scripts/windows/test.sh.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
t0=$(date +%s)
"$here/scripts/setup.sh" run test package fuzz
t1=$(date +%s)
"$here/scripts/build.sh"
t2=$(date +%s)
status=0
(cd "$here/build" && ctest --output-on-failure "$@") || status=$?
t3=$(date +%s)
echo "test.sh: set-up $((t1 - t0)) s, Linux build $((t2 - t1)) s, tests $((t3 - t2)) s (by label above)"
exit $status
