#!/bin/sh
# Started without a display, the program must end at once with one clear
# line on stderr and a failure status, not a crash or a core dump.
prog="$1"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prog" 2>err.txt
rc=$?
lines=$(wc -l < err.txt)
if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "tela" err.txt; then
    echo "FAIL: exit $rc, stderr was:"; cat err.txt; exit 1
fi
# With a display name that leads nowhere, the same clear line.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 "$prog" 2>err.txt
rc=$?
if [ "$rc" -ne 1 ] || [ "$(wc -l < err.txt)" -ne 1 ]; then
    echo "FAIL (unreachable display): exit $rc, stderr was:"; cat err.txt; exit 1
fi
[ -e VL32.DAT ] && { echo "FAIL: a data file was created without a display"; exit 1; }
echo "no display: one clear line, exit 1"
