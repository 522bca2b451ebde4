#!/bin/sh
# Install what Velumar needs on Debian 12 (only what is missing), then
# configure and build it in ./build: everything, or only the targets named
# as arguments. Safe to run again: both steps are incremental. Runs apt-get
# as root, or through sudo otherwise.
set -eu
cd "$(dirname "$0")/.."

# Build, run time (fonts, Qt's own Portuguese texts, the Wayland plugin),
# tests under X11 and Wayland, the Debian package and its checks, fuzzing,
# the scripts' lint (shellcheck); the Windows build (mingw-w64, Qt's source
# through dpkg-dev), its checks under wine and its installer (NSIS).
PACKAGES="cmake ninja-build make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev fonts-liberation qt6-translations-l10n qt6-wayland
  xvfb xauth openbox xdotool xclip imagemagick x11-utils x11-xserver-utils
  weston xwayland wl-clipboard
  dpkg-dev file lintian appstream shellcheck
  clang libclang-rt-14-dev
  dbus at-spi2-core
  g++-mingw-w64-x86-64-posix wine64 nsis"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    # As root, apt-get runs directly; otherwise through sudo. Either way the
    # variable goes through env, so an empty SUDO never turns it into the
    # command's name.
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing </dev/null
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
else
    cmake --build build
fi
