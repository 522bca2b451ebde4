#!/bin/sh
# Run a test program on a fresh X display with its own session bus and the
# accessibility bus started on it, as a desktop with a screen reader has.
# Exits 77 (skipped) where the tools are missing.
set -u
for tool in dbus-run-session dbus-send xvfb-run; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (scripts/setup.sh test installs it)"
        exit 77
    fi
done
if [ "${1:-}" != "--inside" ]; then
    exec dbus-run-session -- "$0" --inside "$@" 2>&1
fi
shift
# Starting the accessibility bus by asking for its address; the program
# then finds it registered, as under a desktop session.
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
    { echo "SKIP: no accessibility bus (at-spi2-core)"; exit 77; }
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec xvfb-run -a "$@"
