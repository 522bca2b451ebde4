#!/bin/sh
# Install the Debian 12 packages of the groups named (only those missing):
#   run      build and run the program (the default)
#   test     the Linux tests: GoogleTest, Benchmark, Xvfb and openbox,
#            xdotool, xclip, ImageMagick, weston, shellcheck, D-Bus, AT-SPI,
#            a screen reader, OCR (tesseract) that reads the cards back,
#            valgrind (the benchmark's instruction counts), vobject (an
#            independent vCard reader), faketime, dunst (a notification
#            server), CUPS with a cups-pdf queue and poppler (printing)
#   package  the Debian package and its checks
#   fuzz     the fuzz targets (clang and its libFuzzer runtime)
#   windows  the Windows build from this machine (mingw-w64, Debian's Qt
#            source through dpkg-dev), its installer (NSIS) and its checks
#            under wine (printing to a CUPS queue of their own, read back
#            by OCR)
# It only installs; scripts/build.sh builds. Runs apt-get as root, or
# through sudo otherwise.
set -eu

packages_of() {
    case "$1" in
        run) echo "cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
            fonts-liberation qt6-translations-l10n qt6-wayland qt6-image-formats-plugins" ;;
        test) echo "libgtest-dev libbenchmark-dev xvfb xauth openbox xdotool xclip imagemagick
            x11-utils x11-xserver-utils weston xwayland wl-clipboard shellcheck
            dbus at-spi2-core orca speech-dispatcher xdg-utils tesseract-ocr tesseract-ocr-por
            valgrind python3-vobject faketime dunst cups printer-driver-cups-pdf poppler-utils
            libglib2.0-bin" ;;
        package) echo "dpkg-dev file lintian appstream" ;;
        fuzz) echo "clang libclang-rt-14-dev" ;;
        # The build tools of `run` and GoogleTest's source come along: the
        # Windows build uses Debian's own Qt tools and builds GoogleTest.
        windows) echo "$(packages_of run) googletest dpkg-dev g++-mingw-w64-x86-64-posix
            wine64 nsis xvfb xauth openbox xdotool xclip imagemagick x11-utils xdg-utils
            cups printer-driver-cups-pdf poppler-utils tesseract-ocr tesseract-ocr-por" ;;
        *) echo "setup: no package group '$1' (run, test, package, fuzz, windows)" >&2; return 1 ;;
    esac
}

[ $# -gt 0 ] || set -- run
wanted=""
for group in "$@"; do
    wanted="$wanted $(packages_of "$group")" || exit 2
done

missing=""
for p in $wanted; do
    case " $missing " in *" $p "*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "setup: every package of $* is installed"
    exit 0
fi
echo "setup ($*): installing$missing"
# As root, apt-get runs directly; otherwise through sudo. Either way the
# variable goes through env, so an empty SUDO never turns it into the
# command's name.
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing </dev/null
