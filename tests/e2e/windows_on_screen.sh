#!/bin/sh
# Every window of the program lies wholly on the screen, the window
# manager's frame included, at a large scale on a small screen: the main
# window, the message file, the search, the help and the about box, each
# as its key or menu brings it up.
#   windows_on_screen.sh PROGRAM    (QT_SCALE_FACTOR and E2E_SCREEN from the caller)
set -u
PROG="$1"
. "$(dirname "$0")/lib.sh"
e2e_enter_display "$@"
e2e_start "$PROG"
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')

# The outer box of window $1 (client and frame) as "x y width height".
outer() {
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    [ -n "$extents" ] || return 1
    xwininfo -id "$1" | awk -v e="$extents" '
        BEGIN { split(e, f, " ") }  # left, right, top, bottom
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}
# Window $1 lies on the screen, frame and all.
fits() {
    box=$(outer "$1") || return 1
    # shellcheck disable=SC2086
    set -- $box $screen
    [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$5" ] && [ $(($2 + $4)) -le "$6" ]
}
# The same, waited for while the window manager frames the window and the
# program places it; or fail saying where it is.
on_screen() {
    e2e_wait_until 5 fits "$1" 2>/dev/null ||
        fail "'$2' (frame included, x y width height: $(outer "$1")) does not lie on the $screen screen"
}
on_screen "$main" "Velumar 2.5"
show() {  # TITLE KEYS...
    title=$1; shift
    e2e_focus "$main" || fail "the main window did not take the keyboard back"
    if [ "$1" = alt+o ]; then
        shift
        xdotool key alt+o
        e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "Alt+O did not open the options menu"
    fi
    xdotool key "$@"
    win=$(e2e_wait_until 10 e2e_window "$title") || fail "$* did not show '$title'"
    on_screen "$win" "$title"
}
show "Arquivo de Mensagens - Velumar 2.5" ctrl+q
show "Localizar" ctrl+a
show "Ajuda - Velumar 2.5" F1
show "Informações sobre o programa" alt+o Up Return
echo "PASS: every window lies on the $screen screen, frame included"
