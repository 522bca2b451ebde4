#!/bin/sh
# The secondary windows (message file, search, about, help) belong to the
# main window, as a window manager sees it: each is transient for the main
# window and stays in front of it after a click on the main window, which
# takes the keyboard all the same. "Sempre Visivel" takes the open ones
# into the top layer with the main window, and out of it again.
# With SHOTS set to a folder, pictures of the screen are left there.
set -u
PROG="$1"
. "$(dirname "$0")/lib.sh"
e2e_enter_display "$@"

e2e_start "$PROG"
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"

# The window manager's stacking order, bottom to top, as decimal ids.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g' |
        tr ' ' '\n' | sed -n 's/^0x/0x/p' | while read -r id; do printf '%d\n' "$id"; done
}
# Window $1 lies above window $2 in the stacking order.
above() {
    order=$(stacking)
    a=$(echo "$order" | grep -nx "$(printf '%d' "$1")" | cut -d: -f1)
    b=$(echo "$order" | grep -nx "$(printf '%d' "$2")" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}
# The window that WM_TRANSIENT_FOR of $1 names, in decimal.
transient_for() {
    id=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ -n "$id" ] && printf '%d\n' "$id"
}
# Window $1 is in the top layer (or, with "not", is not).
layer_above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not() { ! "$@"; }

# A click on the main window's banner (top left).
click_main() {
    xdotool mousemove --window "$main" 12 12 click 1
    e2e_wait_until 10 e2e_focused "$main"
}

check_own() {  # TITLE KEYS...
    title=$1; shift
    e2e_focus "$main" || fail "the main window did not take the keyboard back"
    if [ "$1" = alt+o ]; then  # through the options menu, once it is open
        shift
        xdotool key alt+o
        e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "Alt+O did not open the options menu"
    fi
    xdotool key "$@"
    win=$(e2e_wait_until 10 e2e_window "$title") || fail "$* did not show '$title'"
    [ "$(transient_for "$win")" = "$(printf '%d' "$main")" ] ||
        fail "'$title' is not transient for the main window: $(xprop -id "$win" WM_TRANSIENT_FOR)"
    # Out of the way of the spot clicked, as a person would drag it.
    xdotool windowmove "$win" 500 450
    click_main || fail "a click on the main window did not give it the keyboard ('$title' open)"
    e2e_wait_until 5 above "$win" "$main" || fail "after a click on the main window, '$title' is behind it"
}

check_own "Arquivo de Mensagens - Velumar 2.5" ctrl+q
arq=$win
[ -n "${SHOTS:-}" ] && e2e_shot "$SHOTS" own_windows_message_file
check_own "Localizar" ctrl+a
loc=$win
check_own "Ajuda - Velumar 2.5" F1
help=$win
# "Sobre" is the last item of the options menu.
check_own "Informações sobre o programa" alt+o Up Return
about=$win
[ -n "${SHOTS:-}" ] && e2e_shot "$SHOTS" own_windows_all
# Every one still in front of the main window after the last click.
for w in $arq $loc $help $about; do
    above "$w" "$main" || fail "window $w went behind the main window"
done

# "Sempre Visivel" (fourth from the bottom of the menu): on, then off.
sempre() {
    e2e_focus "$main" || fail "the main window did not take the keyboard back"
    xdotool key alt+o
    e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "Alt+O did not open the options menu"
    xdotool key Up Up Up Up Return
}
sempre
e2e_wait_until 5 layer_above "$main" || fail "'Sempre Visivel' did not put the main window on top"
for w in $arq $loc $help $about; do
    e2e_wait_until 5 layer_above "$w" || fail "window $w stayed out of the top layer with the main window"
done
sempre
e2e_wait_until 5 not layer_above "$main" || fail "the main window stayed on top"
for w in $arq $loc $help $about; do
    e2e_wait_until 5 not layer_above "$w" || fail "window $w stayed on top after 'Sempre Visivel' was switched off"
done

# Closing the main window ends the program whatever the others show.
# ("f" in the options menu is "&Fechar").
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+o
e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "Alt+O did not open the options menu"
xdotool key f
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "the program did not end with its other windows open"
echo "own windows: transient for the main window, in front of it after a click, in and out of the top layer with it"
