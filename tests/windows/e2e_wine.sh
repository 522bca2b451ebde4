#!/bin/sh
# The real velumar.exe under wine, on Xvfb with openbox, as a Windows user
# meets it: the main window centred with its banner and tree, a category
# chosen with the keys, Ctrl+C onto the X clipboard, the search, and a
# message typed into "Arquivo", saved, still there after the program is
# started again, and in VL32.DAT byte for byte.
#   e2e_wine.sh WINE_RUN VELUMAR_EXE ENTRY_TEXT_EXE
# Screenshots go to $VELUMAR_SHOTS when it is set.
set -u
RUN="$1"; PROG="$2"; ENTRY_EXE="$3"
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64 import convert
e2e_enter_display "$@"
shots="${VELUMAR_SHOTS:-}"
shot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png"; }
# The catalogue's facts, from the same code, in UTF-8 (wine passes bytes on).
ENTRY() { "$RUN" "$ENTRY_EXE" "$@" 2>/dev/null | tr -d '\r'; }

start() {
    (cd "$E2E_DIR" && exec "$RUN" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS="$E2E_PIDS $APP_PID"
}

start
main=$(e2e_wait_window "Velumar 2.5" 90) || fail "the main window did not appear under wine"
# Its first placement settles once the frame is known.
sleep 1
[ "$(e2e_size "$main")" = "586x298" ] || fail "client size is $(e2e_size "$main"), not 586x298"
x=$(xwininfo -id "$main" | awk '/Absolute upper-left X:/ {print $4}')
y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y:/ {print $4}')
dx=$((x + 293 - 512)); dy=$((y + 149 - 384))
{ [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 30 ]; } || fail "the main window is at $x,$y: not centred"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.5
shot main
# The banner is a picture, not an empty strip: many colours at the top.
import -window "$main" "$E2E_DIR/main.png"
colours=$(convert "$E2E_DIR/main.png" -crop 586x40+0+0 -format %k info:)
[ "$colours" -gt 20 ] || fail "the banner strip has $colours colours: not drawn"

# The tree has the keyboard: Down chooses the second category.
xdotool key Down
sleep 0.5
xdotool key ctrl+c
want=$(ENTRY 111)
[ -n "$want" ] || fail "velumar_entry_text gave nothing under wine"
e2e_wait_clipboard "$want" || fail "after Down the X clipboard holds '$(e2e_clipboard)', not entry 111"

# The search: Ctrl+A, "vida", find first; the match is on show.
xdotool key ctrl+a
e2e_wait_window "Localizar" 20 >/dev/null || fail "Ctrl+A did not show the search window"
sleep 0.5
xdotool type --delay 40 "vida"
xdotool key Return Return
sleep 0.8
shot search
xdotool key Escape
e2e_wait_gone "Localizar" 10 || fail "Escape did not close the search window"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.3
xdotool key ctrl+c
first=$(ENTRY --find vida | head -n 1)
e2e_wait_clipboard "$(ENTRY "$first")" || fail "the search did not show entry $first"

# The message file: a subject and a text, saved with Alt+S.
xdotool key alt+a
e2e_wait_window "Arquivo de Mensagens - Velumar 2.5" 20 >/dev/null || fail "Alt+A did not show the message file"
sleep 0.5
xdotool type --delay 40 "Parabens"
xdotool key Tab
xdotool type --delay 40 "Bom dia"
xdotool key Return
xdotool type --delay 40 "Tchau"
xdotool key alt+s
sleep 0.8
shot arq
xdotool key Escape
e2e_wait_gone "Arquivo de Mensagens - Velumar 2.5" 10 || fail "Esc did not hide the message file"

data="$E2E_DIR/VL32.DAT"
[ "$(wc -c < "$data")" -eq 228 ] || fail "the data file holds $(wc -c < "$data") bytes, not one record"
bytes() { e2e_bytes "$data" "$1" "$2"; }
[ "$(bytes 0 9)" = "8 80 97 114 97 98 101 110 115" ] || fail "subject bytes are $(bytes 0 9)"
[ "$(bytes 26 15)" = "14 66 111 109 32 100 105 97 13 10 84 99 104 97 117" ] || fail "text bytes are $(bytes 26 15)"
[ "$(bytes 227 1)" = "0" ] || fail "the record is marked deleted"

# The options menu; its last item, "Sobre", opens the about box.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+o
sleep 0.5
shot menu
xdotool key Up Return
e2e_wait_window "Informações sobre o programa" 20 >/dev/null || fail "the menu's last item did not open the about box"
sleep 0.5
shot about
xdotool key Escape
e2e_wait_gone "Informações sobre o programa" 10 || fail "Esc did not close the about box"

# F1: the help, found beside the program.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key F1
e2e_wait_window ".*Ajuda.*" 20 >/dev/null || fail "F1 showed no help"
sleep 0.5
shot help
xdotool key Escape
sleep 0.3

# Closed and started again: the message is there.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+F4
e2e_wait_exit "$APP_PID" 20 || fail "Alt+F4 did not end the program"
start
main=$(e2e_wait_window "Velumar 2.5" 60) || fail "the main window did not come back"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.5
xdotool key alt+a
e2e_wait_window "Arquivo de Mensagens - Velumar 2.5" 20 >/dev/null || fail "Alt+A did not show the message file again"
sleep 0.5
# The subject field has the keyboard: copy what it holds.
xdotool key ctrl+a ctrl+c
e2e_wait_clipboard "Parabens" || fail "after a new start the subject reads '$(e2e_clipboard)'"
[ "$(wc -c < "$data")" -eq 228 ] || fail "the record did not survive a new start"
xdotool key Escape
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+F4
e2e_wait_exit "$APP_PID" 20 || fail "the program did not end the second time"
echo "velumar.exe under wine: centred with its banner, keys, clipboard, search, message saved and kept"
