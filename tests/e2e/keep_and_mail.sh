#!/bin/sh
# A catalogue entry made the user's own with a real right click on its
# text, saved and read back from the data file; then sent by mail through
# the desktop's own mail handler, here a recorder of the check's own that
# xdg-open finds through XDG_DATA_HOME and the mimeapps.list of
# XDG_CONFIG_HOME. With E2E_SHOTS set, pictures of the menu and of the
# filled window go there.
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_need_tools xdg-open
e2e_enter_display "$@"

# The desktop's mail handler: a recorder of the addresses it is given.
mail="$E2E_DIR/mail.txt"
e2e_handle_addresses mailto "$mail"

e2e_start "$PROG"
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
xdotool key Down            # "Amizade", entry 111 on show
e2e_wait_until 5 e2e_copies "$("$ENTRY" 111)" || fail "Down did not show entry 111"

# The text area lies at 10,132 in the window, 312 wide: its first lines
# are text. A right click there opens the text area's own menu.
xdotool mousemove --window "$main" 166 145 click 3
e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "a right click on the text opened no menu"
e2e_shot "${E2E_SHOTS:-}" context-menu
xdotool key g               # "&Guardar como minha mensagem"
arq=$(e2e_wait_until 10 e2e_window "Arquivo de Mensagens - Velumar 2.5") ||
    fail "the message file window did not appear"
e2e_wait_until 10 e2e_focused "$arq" || fail "the message file window did not come to the front"
e2e_shot "${E2E_SHOTS:-}" message-file-filled
data="$E2E_DIR/VL32.DAT"
e2e_size_is "$data" 0 || fail "the data file holds $(wc -c <"$data") bytes before Salvar"
xdotool key alt+s
e2e_wait_until 5 e2e_size_is "$data" 228 || fail "Salvar did not write one record"
bytes() { e2e_bytes "$data" "$1" "$2"; }
# Subject "Amizade" (7 bytes); the text of entry 111 (ASCII and accents
# from cp1252, which od shows as the same numbers as Latin-1).
[ "$(bytes 0 8)" = "7 65 109 105 122 97 100 101" ] || fail "subject bytes are $(bytes 0 8)"
text=$("$ENTRY" 111 | iconv -f UTF-8 -t CP1252)
length=$(printf '%s' "$text" | wc -c)
[ "$(bytes 26 1)" = "$length" ] || fail "text length byte is $(bytes 26 1), not $length"
[ "$(bytes 27 "$length")" = "$(printf '%s' "$text" | od -An -v -tu1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" ] ||
    fail "the text bytes are not those of entry 111"
# The pointer resting on the status line shows where the file is.
xdotool mousemove --window "$arq" 100 236
e2e_wait_until 10 e2e_popup velumar >/dev/null || fail "no tooltip on the status line"
e2e_shot "${E2E_SHOTS:-}" status-tooltip
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Arquivo de Mensagens - Velumar 2.5" || fail "Esc did not hide the message file"

# "Enviar por e-mail" from the menu key, the text having the keyboard
# after a click on it.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool mousemove --window "$main" 166 145 click 1
xdotool key Menu
e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "the menu key on the text opened no menu"
xdotool key e               # "Enviar por &e-mail"
e2e_wait_until 10 test -s "$mail" || fail "the mail handler was never started"
url=$(cat "$mail")
case "$url" in
mailto:\?body=*) ;;
*) fail "the mail handler got '$url'" ;;
esac
# Percent-decoded, the body is the entry's text.
body=$(e2e_url_text "$url" "mailto:?body=")
[ "$body" = "$("$ENTRY" 111)" ] || fail "the mail's body is '$body'"

# The same by its key alone, the keyboard in the tree on the next entry.
rm -f "$mail" "$mail.part"
xdotool mousemove --window "$main" 450 147 click 1   # the tree's row "Amizade"
xdotool key Tab Down        # the arrows: entry 112
xdotool key shift+Tab ctrl+shift+e
e2e_wait_until 10 test -s "$mail" || fail "Ctrl+Shift+E from the tree started no mail handler"
url=$(cat "$mail")
body=$(e2e_url_text "$url" "mailto:?body=")
[ "$body" = "$("$ENTRY" 112)" ] || fail "Ctrl+Shift+E sent '$body'"
echo "keep and mail: the menu on the text, the filled message saved, the mailto: address handed to the desktop, by the menu and by the key"
