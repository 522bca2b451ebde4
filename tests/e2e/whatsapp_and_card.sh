#!/bin/sh
# A catalogue entry sent to WhatsApp, by a real right click on its text and
# by its key with the keyboard in the tree: the desktop's https handler,
# here a recorder of the check's own that xdg-open finds through
# XDG_DATA_HOME and the mimeapps.list of XDG_CONFIG_HOME, is handed an
# address whose text decodes to the entry. Then a card with two names,
# saved through the save dialog into the pictures folder and read back by
# OCR: the message's words and both names are on it; and copied, a PNG of
# 1080 x 1080 on the clipboard. With E2E_SHOTS set, pictures of the card
# window and the saved card go there.
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_need_tools xdg-open tesseract identify
tesseract --list-langs 2>/dev/null | grep -qx por || { echo "SKIP: tesseract-ocr-por is not installed"; exit 77; }
e2e_enter_display "$@"

export HOME="$E2E_DIR/home"
mkdir -p "$HOME/Pictures"
sent="$E2E_DIR/sent.txt"
e2e_handle_addresses https "$sent"

# The text of the address on line $1 of what the recorder was handed,
# percent-decoded.
sent_text() {
    url=$(sed -n "$1p" "$sent")
    case "$url" in
    https://wa.me/\?text=*) ;;
    *) echo "not a WhatsApp address: $url"; return ;;
    esac
    e2e_url_text "$url" "https://wa.me/?text="
}
lines_sent() { [ -s "$sent" ] && [ "$(wc -l <"$sent")" = "$1" ]; }

e2e_start "$PROG"
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
# The keyboard alone, from the tree: a category, then the key.
xdotool key Down            # "Amizade", entry 111 on show
e2e_wait_until 5 e2e_copies "$("$ENTRY" 111)" || fail "Down did not show entry 111"
xdotool key ctrl+shift+w
e2e_wait_until 10 lines_sent 1 || fail "Ctrl+Shift+W handed nothing to the desktop"
[ "$(sent_text 1)" = "$("$ENTRY" 111)" ] || fail "WhatsApp was handed '$(sent_text 1)'"

# A right click on the text opens its menu; "Enviar pelo &WhatsApp".
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key Up              # "Agradecimentos", entry 101
e2e_wait_until 5 e2e_copies "$("$ENTRY" 101)" || fail "Up did not show entry 101"
xdotool mousemove --window "$main" 166 145 click 3
e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "a right click on the text opened no menu"
e2e_shot "${E2E_SHOTS:-}" text-menu
xdotool key w
e2e_wait_until 10 lines_sent 2 || fail "the menu's line handed nothing to the desktop"
[ "$(sent_text 2)" = "$("$ENTRY" 101)" ] || fail "WhatsApp was handed '$(sent_text 2)'"

# The card of entry 101, with two names typed.
xdotool key ctrl+shift+c
card=$(e2e_wait_until 10 e2e_window "Cartão - Velumar 2.5") || fail "Ctrl+Shift+C opened no card window"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not come to the front"
xdotool type --delay 30 "Helena"
xdotool key Tab
xdotool type --delay 30 "Roberto"
e2e_shot "${E2E_SHOTS:-}" card-window

# Copied: a PNG of the card's size on the clipboard.
xdotool key alt+c
clip_png() { timeout 5 xclip -o -selection clipboard -t image/png >"$E2E_DIR/clip.png" 2>/dev/null &&
    [ "$(identify -format %wx%h "$E2E_DIR/clip.png" 2>/dev/null)" = "1080x1080" ]; }
e2e_wait_until 10 clip_png || fail "no 1080x1080 PNG on the clipboard after Copiar imagem"

# Saved through the dialog, which offers the pictures folder and a name
# from the category: Enter takes them.
xdotool key alt+s
dialog=$(e2e_wait_until 10 e2e_window "Salvar imagem") || fail "Salvar imagem opened no dialog"
e2e_wait_until 10 e2e_focused "$dialog" || fail "the save dialog did not take the keyboard"
e2e_shot "${E2E_SHOTS:-}" save-dialog
xdotool key Return
saved="$HOME/Pictures/cartao-agradecimentos.png"
e2e_wait_until 10 test -s "$saved" || fail "no card in $HOME/Pictures: $(ls -A "$HOME/Pictures")"
e2e_wait_until 10 e2e_no_window "Salvar imagem" || fail "the save dialog stayed"
[ "$(identify -format %wx%h "$saved")" = "1080x1080" ] || fail "the card is $(identify -format %wx%h "$saved")"
[ -n "${E2E_SHOTS:-}" ] && cp "$saved" "$E2E_SHOTS/card-saved.png"

# Read as a person reads it: every word of the message and both names.
ocr=$(tesseract "$saved" - -l por 2>/dev/null | tr '\n' ' ')
[ -n "${E2E_SHOTS:-}" ] && printf '%s\n' "$ocr" >"$E2E_SHOTS/card-ocr.txt"
missing=""
for word in Helena Roberto $("$ENTRY" 101 | tr -c '[:alpha:]\n' ' '); do
    case " $ocr " in
    *"$word"*) ;;
    *) missing="$missing $word" ;;
    esac
done
[ -z "$missing" ] || fail "the card's OCR lacks:$missing (it read: $ocr)"

xdotool key Escape
e2e_wait_until 5 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not hide the card window"
echo "whatsapp and card: the address from the menu and the key, a card with two names saved, copied and read back"
