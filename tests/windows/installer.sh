#!/bin/sh
# What a Windows user installs, under wine on Xvfb with openbox, with
# nothing of the build on wine's path:
# - the installer, run silently (/S): the program, Qt's DLLs and plugins,
#   the help file and an uninstaller in the user's own programs folder, a
#   Start-menu entry; the entry starts the program in Documents, where its
#   messages are kept; the uninstaller (/S) removes everything of ours but
#   the messages;
# - the zip: unpacked anywhere, started from its folder, it keeps its
#   messages there.
#   installer.sh WINE_RUN INSTALLER ZIP
set -u
RUN="$1"; INSTALLER="$2"; ZIP="$3"
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64
{ [ -f "$INSTALLER" ] && [ -f "$ZIP" ]; } || { echo "SKIP: no installer or zip (scripts/windows/build.sh --package)"; exit 77; }
e2e_enter_display "$@"
export VELUMAR_WINE_BARE=1
# Every wine program from here on joins a desktop on this display.
e2e_wait_until 20 e2e_no_blind_desktop "$(e2e_wine_prefix "$RUN")" || fail "wine kept a desktop without a display"
shots="${VELUMAR_SHOTS:-}"

# Windows paths of the prefix, as this machine's paths.
winvar() { "$RUN" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix() { "$RUN" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_app=$(unix "$(winvar LOCALAPPDATA)")
profile=$(unix "$(winvar USERPROFILE)")
appdata=$(unix "$(winvar APPDATA)")
{ [ -n "$local_app" ] && [ -n "$profile" ]; } || fail "wine's user folders are unknown"
prog="$local_app/Programs/Velumar"
menu="$appdata/Microsoft/Windows/Start Menu/Programs/Velumar.lnk"
docs="$profile/Documents"
# Documents may lead elsewhere (a link into the home folder): wherever it is,
# start clean.
mkdir -p "$docs"
rm -f "$docs/VL32.DAT" "$docs/VL32.LCK"

# ---- install
"$RUN" "$INSTALLER" /S >"$E2E_DIR/install.log" 2>&1 || fail "the installer failed: $(cat "$E2E_DIR/install.log")"
for f in velumar.exe velumar_print.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll libstdc++-6.dll \
         libgcc_s_seh-1.dll \
         libwinpthread-1.dll plugins/imageformats/qjpeg.dll plugins/imageformats/qgif.dll \
         plugins/platforms/qwindows.dll translations/qtbase_pt_BR.qm qt.conf licencas/terceiros.txt licencas/LGPL-3.txt \
         licencas/OFL-1.1.txt \
         vl32demo.hlp "Desinstalar Velumar.exe"; do
    [ -f "$prog/$f" ] || fail "the installer put no $f in $prog"
done
[ -f "$menu" ] || fail "no Start-menu entry at $menu"
"$RUN" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velumar' /v DisplayName 2>/dev/null |
    grep -q "Velumar 2.5" || fail "the program is not listed for removal"

# ---- started from the Start-menu entry: its command and its folder
"$RUN" start /unix "$menu" >"$E2E_DIR/app.log" 2>&1 &
main=$(e2e_wait_until 90 e2e_window "Velumar 2.5") || fail "the Start-menu entry did not start the program"
e2e_wait_until 10 test -f "$docs/VL32.DAT" || fail "the installed program made no VL32.DAT in Documents"
e2e_focus "$main" || fail "the installed program did not take the keyboard"
e2e_shot "$shots" installed
# F1: the help file is found beside the program.
xdotool key F1
help=$(e2e_wait_until 20 e2e_window ".*Ajuda.*") || fail "F1 showed no help"
e2e_wait_until 10 e2e_focused "$help" || fail "the help did not take the keyboard"
xdotool key Escape
e2e_wait_until 10 e2e_no_window ".*Ajuda.*" || fail "Esc did not close the help"
e2e_focus "$main" || fail "the installed program did not take the keyboard back"
xdotool key alt+F4
e2e_wait_until 20 e2e_no_window "Velumar 2.5" || fail "the installed program did not end"
# The window is gone; the process must end too before the file is touched.
# Only a velumar.exe of this check's own wine prefix counts: other checks
# may run theirs at the same time.
prefix=$(readlink -f "$(e2e_wine_prefix "$RUN")")
ours_running() {
    for pid in $(pgrep -f 'velumar\.exe'); do
        theirs=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p')
        [ -n "$theirs" ] && [ "$(readlink -f "$theirs")" = "$prefix" ] && return 0
    done
    return 1
}
no_program() { ! ours_running; }
e2e_wait_until 10 no_program || fail "the installed program's process did not end"
# A message of the user's, to see it survive the uninstaller.
printf '%228s' '' | tr ' ' 'A' > "$docs/VL32.DAT"

# ---- uninstall: it copies itself away and returns at once; wait for it
"$RUN" "$prog/Desinstalar Velumar.exe" /S >"$E2E_DIR/uninstall.log" 2>&1 || fail "the uninstaller failed"
e2e_wait_until 30 test ! -e "$prog" || fail "the uninstaller left $(find "$prog" | head -5 | tr '\n' ' ')"
[ -e "$menu" ] && fail "the uninstaller left the Start-menu entry"
"$RUN" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velumar' >/dev/null 2>&1 &&
    fail "the uninstaller left the program listed for removal"
[ "$(wc -c < "$docs/VL32.DAT")" -eq 228 ] || fail "the uninstaller touched the user's messages"
left=$(find "$docs" -mindepth 1 -maxdepth 1 -iname '*vl32*' ! -name VL32.DAT -o -iname '*velumar*' -o -iname temp.dat)
[ -z "$left" ] || fail "the uninstaller left $left in Documents"

# ---- the zip, started from its own folder
mkdir "$E2E_DIR/portable"
(cd "$E2E_DIR/portable" && cmake -E tar xf "$ZIP") || fail "the zip does not unpack"
folder=$(find "$E2E_DIR/portable" -name velumar.exe -printf '%h\n' | head -n 1)
[ -n "$folder" ] || fail "no velumar.exe in the zip"
(cd "$folder" && exec "$RUN" ./velumar.exe) >"$E2E_DIR/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS="$E2E_PIDS $APP_PID"
main=$(e2e_wait_until 90 e2e_window "Velumar 2.5") || fail "the program from the zip did not start"
e2e_wait_until 10 test -f "$folder/VL32.DAT" || fail "the program from the zip made no VL32.DAT in its folder"
e2e_focus "$main" || fail "the program from the zip did not take the keyboard"
xdotool key alt+F4
e2e_wait_until 20 e2e_ended "$APP_PID" || fail "the program from the zip did not end"
echo "installer: installed per user, started from the Start menu in Documents, help found, uninstalled leaving only VL32.DAT; zip runs from its folder"
