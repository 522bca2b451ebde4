#!/bin/sh
# Velumar for Windows, checked on this machine: build Windows Qt (once; then
# from its cache), the program, its tests, the installer and the zip (see
# build.sh), then run every test of the Windows build under wine, in a
# wine prefix and home folder of their own that are removed afterwards.
# Arguments go to ctest (-R NAME, say).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64 makensis; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (run scripts/setup.sh)"; exit 77; }
done
started=$(date +%s)
"$root/scripts/windows/build.sh" --package
built=$(date +%s)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velumar-wine.XXXXXX")
export WINEPREFIX="$scratch/prefix" HOME="$scratch/home" WINEDEBUG=-all
mkdir -p "$HOME"
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=wineserver
# shellcheck disable=SC2317  # called by the trap
finish() {
    "$server" -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT INT TERM
# One wine server for the whole run, warmed up (the prefix is made here).
mkdir -p "$WINEPREFIX"
"$server" -p
"$root/build-windows/wine-run" cmd /c exit >/dev/null 2>&1 || true
status=0
ctest --test-dir "$root/build-windows" --output-on-failure "$@" || status=$?
echo "windows: build $((built - started)) s, tests $(( $(date +%s) - built )) s"
exit $status
