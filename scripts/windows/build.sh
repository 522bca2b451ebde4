#!/bin/sh
# Build Velumar for 64-bit Windows in ./build-windows from the same sources
# and CMake lists as on Linux: Windows Qt first (built once, then taken
# from its cache folder, see qt.sh), then the program and its tests. With
# --package, also the installer and the zip:
#   build-windows/velumar-2.5-win64.exe, build-windows/velumar-2.5-win64.zip
# Programs of the build (the drawing tool, the tests) run under wine.
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build-windows"
package=false
[ "${1:-}" = "--package" ] && package=true

qt=$("$root/scripts/windows/qt.sh" | tail -n 1)
# Qt's own texts in Brazilian Portuguese: the same file as on Linux.
mkdir -p "$qt/translations"
cp -u /usr/share/qt6/translations/qtbase_pt_BR.qm "$qt/translations/"

mkdir -p "$out"
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
thread_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
# How the build and its tests start a Windows program: wine, with Qt's and
# the compiler's DLLs on its path.
cat > "$out/wine-run" <<WRAPPER
#!/bin/sh
# Written by scripts/windows/build.sh: runs a program of this build under
# wine. A crash fails (no debugger that would exit 0); Qt's variables are
# handed on under the names wine passes to the program.
export WINEPREFIX="\${WINEPREFIX:-$out/wineprefix}"
export WINEDEBUG="\${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml=\${WINEDLLOVERRIDES:+;\$WINEDLLOVERRIDES}"
# VELUMAR_WINE_BARE=1: nothing of the build on the path, as on a user's machine.
[ -n "\${VELUMAR_WINE_BARE:-}" ] || export WINEPATH="Z:$qt/bin;Z:$gcc_dlls;Z:$thread_dlls"
# The offscreen platform of the tests draws with this machine's fonts.
export QT_QPA_FONTDIR="\${QT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/liberation}"
for v in QT_QPA_FONTDIR QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_FORCE_STDERR_LOGGING; do
    eval "val=\\\${\$v-}"
    if [ -n "\$val" ]; then export "WINE\$v=\$val"; fi
done
exec /usr/lib/wine/wine64 "\$@"
WRAPPER
chmod +x "$out/wine-run"

started=$(date +%s)
# A build made against another Windows Qt (other options) starts afresh.
if [ -f "$out/CMakeCache.txt" ] && ! grep -qx "CMAKE_PREFIX_PATH:[A-Z]*=$qt" "$out/CMakeCache.txt"; then
    rm -f "$out/CMakeCache.txt"
fi
(cd "$root" && VELUMAR_WINDOWS_QT="$qt" cmake --preset windows) >"$out/configure.log" 2>&1 \
    || { cat "$out/configure.log" >&2; exit 1; }
# The first start of wine makes its prefix; do it once, not in parallel.
"$out/wine-run" cmd /c exit >/dev/null 2>&1 || true
cmake --build "$out"
if $package; then
    (cd "$out" && cpack -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
    ls -l "$out"/velumar-*-win64.exe "$out"/velumar-*-win64.zip
fi
echo "build.sh: the Windows build took $(( $(date +%s) - started )) s"
