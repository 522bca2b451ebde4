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
e2e_need_tools /usr/lib/wine/wine64 import
e2e_enter_display "$@"
shots="${VELUMAR_SHOTS:-}"
shot() { e2e_shot "$shots" "$1"; }
# The catalogue's facts, from the same code, in UTF-8 (wine passes bytes on).
ENTRY() { "$RUN" "$ENTRY_EXE" "$@" 2>/dev/null | tr -d '\r'; }

prefix=$(e2e_wine_prefix "$RUN")
start() {
    e2e_wait_until 20 e2e_no_blind_desktop "$prefix" || fail "wine kept a desktop without a display"
    (cd "$E2E_DIR" && exec "$RUN" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS="$E2E_PIDS $APP_PID"
}

# ---- conditions for e2e_wait_until
# "X Y" of the main window's client area on the screen.
position() { xwininfo -id "$main" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}'; }
# Centred on the 1024x768 screen (its first placement settles once the
# frame is known).
centred() {
    # shellcheck disable=SC2046  # x and y, split on purpose
    set -- $(position)
    dx=$(($1 + 293 - 512)); dy=$(($2 + 149 - 384))
    [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 30 ]
}
# The banner is drawn: many colours at the top of the window.
banner_colours() { import -window "$main" -crop 586x40+0+0 -format %k info: 2>/dev/null; }
banner_drawn() { [ "$(banner_colours)" -gt 20 ] 2>/dev/null; }
# The window keeps its size and the desktop is told so (a window Windows
# may resize gets a grip bar from the window manager, under the window).
keeps_size() {
    hints=$(xprop -id "$1" WM_NORMAL_HINTS)
    min=$(echo "$hints" | sed -n 's/.*minimum size: //p')
    [ -n "$min" ] && [ "$min" = "$(echo "$hints" | sed -n 's/.*maximum size: //p')" ]
}
# The field with the keyboard holds $1: all of it copied.
field_is() { xdotool key ctrl+a ctrl+c && e2e_clipboard_is "$1"; }

start
main=$(e2e_wait_until 90 e2e_window "Velumar 2.5") || fail "the main window did not appear under wine"
e2e_wait_until 10 centred || fail "the main window is at $(position): not centred"
[ "$(e2e_size "$main")" = "586x298" ] || fail "client size is $(e2e_size "$main"), not 586x298"
keeps_size "$main" || fail "the main window may be resized: $(xprop -id "$main" WM_NORMAL_HINTS)"
e2e_focus "$main" || fail "the main window did not take the keyboard"
e2e_wait_until 10 banner_drawn || fail "the banner strip has $(banner_colours) colours: not drawn"
shot main

# The tree has the keyboard: Down chooses the second category.
xdotool key Down
want=$(ENTRY 111)
[ -n "$want" ] || fail "velumar_entry_text gave nothing under wine"
e2e_wait_until 5 e2e_copies "$want" || fail "after Down the X clipboard holds '$(e2e_clipboard)', not entry 111"

# The search: Ctrl+A, "vida", find first; the match is on show.
xdotool key ctrl+a
loc=$(e2e_wait_until 20 e2e_window "Localizar") || fail "Ctrl+A did not show the search window"
e2e_wait_until 10 e2e_focused "$loc" || fail "the search window did not take the keyboard"
xdotool type --delay 40 "vida"
xdotool key Return Return
shot search
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Localizar" || fail "Escape did not close the search window"
e2e_focus "$main" || fail "the main window did not take the keyboard back"
first=$(ENTRY --find vida | head -n 1)
e2e_wait_until 5 e2e_copies "$(ENTRY "$first")" || fail "the search did not show entry $first"

# The message file: a subject and a text, saved with Alt+S (which presses
# "Salvar" as a short animation: the save lands a moment later).
xdotool key alt+a
arq=$(e2e_wait_until 20 e2e_window "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not show the message file"
keeps_size "$arq" || fail "the message file window may be resized: $(xprop -id "$arq" WM_NORMAL_HINTS)"
e2e_wait_until 10 e2e_focused "$arq" || fail "the message file did not take the keyboard"
xdotool type --delay 40 "Parabens"
xdotool key Tab
xdotool type --delay 40 "Bom dia"
xdotool key Return
xdotool type --delay 40 "Tchau"
data="$E2E_DIR/VL32.DAT"
xdotool key alt+s
e2e_wait_until 10 e2e_size_is "$data" 228 || fail "the data file holds $(wc -c < "$data") bytes, not one record"
shot arq
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Arquivo de Mensagens - Velumar 2.5" || fail "Esc did not hide the message file"

bytes() { e2e_bytes "$data" "$1" "$2"; }
[ "$(bytes 0 9)" = "8 80 97 114 97 98 101 110 115" ] || fail "subject bytes are $(bytes 0 9)"
[ "$(bytes 26 15)" = "14 66 111 109 32 100 105 97 13 10 84 99 104 97 117" ] || fail "text bytes are $(bytes 26 15)"
[ "$(bytes 227 1)" = "0" ] || fail "the record is marked deleted"

# The options menu; its last item, "Sobre", opens the about box.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+o
e2e_wait_until 10 e2e_popup "velumar.exe" >/dev/null || fail "Alt+O did not open the options menu"
shot menu
xdotool key Up Return
about=$(e2e_wait_until 20 e2e_window "Informações sobre o programa") || fail "the menu's last item did not open the about box"
e2e_wait_until 10 e2e_focused "$about" || fail "the about box did not take the keyboard"
shot about
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Informações sobre o programa" || fail "Esc did not close the about box"

# F1: the help, found beside the program.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key F1
help=$(e2e_wait_until 20 e2e_window ".*Ajuda.*") || fail "F1 showed no help"
e2e_wait_until 10 e2e_focused "$help" || fail "the help did not take the keyboard"
shot help
xdotool key Escape
e2e_wait_until 10 e2e_no_window ".*Ajuda.*" || fail "Esc did not close the help"

# Closed and started again: the message is there.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+F4
e2e_wait_until 20 e2e_ended "$APP_PID" || fail "Alt+F4 did not end the program"
start
main=$(e2e_wait_until 60 e2e_window "Velumar 2.5") || fail "the main window did not come back"
e2e_focus "$main" || fail "the main window did not take the keyboard"
xdotool key alt+a
arq=$(e2e_wait_until 20 e2e_window "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not show the message file again"
e2e_wait_until 10 e2e_focused "$arq" || fail "the message file did not take the keyboard again"
# The subject field has the keyboard: copy what it holds.
e2e_wait_until 5 field_is "Parabens" || fail "after a new start the subject reads '$(e2e_clipboard)'"
[ "$(wc -c < "$data")" -eq 228 ] || fail "the record did not survive a new start"
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Arquivo de Mensagens - Velumar 2.5" || fail "Esc did not hide the message file again"
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+F4
e2e_wait_until 20 e2e_ended "$APP_PID" || fail "the program did not end the second time"
echo "velumar.exe under wine: centred with its banner, keys, clipboard, search, message saved and kept"
