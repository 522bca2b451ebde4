#!/bin/sh
# Velumar for Windows, checked on this machine: install the `windows`
# package group (first time only), build Windows Qt (once; then from its
# cache), the program, its tests, the installer and the zip (see
# build.sh), then run every test of the Windows build under wine, in a
# wine prefix and home folder of their own that are removed afterwards.
# Arguments go to ctest (-R NAME, say).
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
setup_started=$(date +%s)
"$root/scripts/setup.sh" windows
started=$(date +%s)
# Windows Qt first, on its own, so that its time is told apart (a second
# run takes it from the cache at once).
"$root/scripts/windows/qt.sh" >/dev/null
qt_done=$(date +%s)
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
echo "windows: set-up $((started - setup_started)) s, Windows Qt $((qt_done - started)) s, Windows build $((built - qt_done)) s, Windows tests $(( $(date +%s) - built )) s"
exit $status
