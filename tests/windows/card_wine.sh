#!/bin/sh
# The card window of velumar.exe under wine, on Xvfb with openbox: opened by
# its key for the entry on show, names typed, the picture copied (the
# clipboard then offers it to X programs too) and saved through Qt's save
# dialog into the Windows pictures folder; and "Enviar pelo WhatsApp"
# handing its address to the system, which wine passes on to the desktop's
# https handler (a recorder of the check's own). Then a photo behind the
# words, through Qt's open dialog, on the card saved again; and Ctrl+P,
# the preview step or, without a printer, a box that says so (the page
# itself is printed to PDF under wine by card_paper_test).
#   card_wine.sh WINE_RUN VELUMAR_EXE ENTRY_TEXT_EXE
# Screenshots go to $VELUMAR_SHOTS when it is set.
set -u
RUN="$1"; PROG="$2"; ENTRY_EXE="$3"
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64 import identify convert xdg-open
e2e_enter_display "$@"
shots="${VELUMAR_SHOTS:-}"
ENTRY() { "$RUN" "$ENTRY_EXE" "$@" 2>/dev/null | tr -d '\r'; }

# The desktop's https handler, which wine's browser hand-off reaches
# through xdg-open.
sent="$E2E_DIR/sent.txt"
e2e_handle_addresses https "$sent"

prefix=$(e2e_wine_prefix "$RUN")
pictures=$("$RUN" winepath -u "$("$RUN" cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')" 2>/dev/null |
    tr -d '\r')/Pictures
mkdir -p "$pictures"
rm -f "$pictures/cartao-amizade.png"
e2e_wait_until 20 e2e_no_blind_desktop "$prefix" || fail "wine kept a desktop without a display"
(cd "$E2E_DIR" && exec "$RUN" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS="$E2E_PIDS $APP_PID"

main=$(e2e_wait_until 90 e2e_window "Velumar 2.5") || fail "the main window did not appear under wine"
e2e_focus "$main" || fail "the main window did not take the keyboard"
xdotool key Down            # "Amizade", entry 111
want=$(ENTRY 111)
e2e_wait_until 5 e2e_copies "$want" || fail "after Down the X clipboard holds '$(e2e_clipboard)', not entry 111"

# WhatsApp: the address reaches the desktop's handler.
xdotool key ctrl+shift+w
e2e_wait_until 30 test -s "$sent" || fail "Ctrl+Shift+W handed no address to the system"
url=$(cat "$sent")
case "$url" in
https://wa.me/\?text=*) ;;
*) fail "the system was handed '$url'" ;;
esac
text=$(e2e_url_text "$url" "https://wa.me/?text=")
[ "$text" = "$want" ] || fail "the address's text is '$text'"

# Shift+F10 from the tree opens the text's own menu, and only it (Windows
# also turns the key into a request for a context menu): its WhatsApp item
# by its letter sends the address again, and no menu is left open.
rm -f "$sent" "$sent.part"
xdotool key shift+F10
e2e_wait_until 10 e2e_popup "velumar.exe" >/dev/null || fail "Shift+F10 opened no menu"
xdotool key w
e2e_wait_until 30 test -s "$sent" || fail "'w' in the menu Shift+F10 opened sent no address"
no_menu() { ! e2e_popup "velumar.exe" >/dev/null; }
e2e_wait_until 10 no_menu || fail "a menu stayed open after Shift+F10 and its item: a second menu opened"

# The card window, for the entry on show.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key ctrl+shift+c
card=$(e2e_wait_until 30 e2e_window "Cartão - Velumar 2.5") || fail "Ctrl+Shift+C opened no card window"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard"
xdotool type --delay 40 "Ana"
xdotool key Tab
xdotool type --delay 40 "Paulo"
e2e_shot "$shots" card-window

# Copied: the clipboard holds a picture of the card, offered to X programs
# as well.
xdotool key alt+c
clip_image() {
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q '^image/' || return 1
    type=$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep '^image/' | head -n 1)
    timeout 5 xclip -o -selection clipboard -t "$type" >"$E2E_DIR/clip" 2>/dev/null &&
        [ "$(identify -format %wx%h "$E2E_DIR/clip" 2>/dev/null)" = "1080x1080" ]
}
e2e_wait_until 20 clip_image || fail "no 1080x1080 picture on the clipboard: $(timeout 5 xclip -o -selection clipboard -t TARGETS 2>&1 | tr '\n' ' ')"

# Saved through Qt's dialog, in the pictures folder, under the name it
# offers.
xdotool key alt+s
dialog=$(e2e_wait_until 30 e2e_window "Salvar imagem") || fail "Salvar imagem opened no dialog"
e2e_wait_until 10 e2e_focused "$dialog" || fail "the save dialog did not take the keyboard"
e2e_shot "$shots" card-save-dialog
xdotool key Return
e2e_wait_until 20 test -s "$pictures/cartao-amizade.png" || fail "no card in $pictures: $(ls -A "$pictures")"
e2e_wait_until 10 e2e_no_window "Salvar imagem" || fail "the save dialog stayed"
[ "$(identify -format %wx%h "$pictures/cartao-amizade.png")" = "1080x1080" ] || fail "the saved card's size is wrong"
[ -n "$shots" ] && cp "$pictures/cartao-amizade.png" "$shots/card-saved-wine.png"

# A photo behind the words, chosen in Qt's open dialog by its name: a
# phone's portrait, blue with a red band on top, which the card shows
# round the panel.
photo="$E2E_DIR/praia.jpg"
convert -size 600x900 xc:'#2060c0' -fill '#e02020' -draw 'rectangle 0,0 599,199' "$photo" ||
    fail "ImageMagick could not make the photo"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard back after saving"
xdotool key alt+f
opener=$(e2e_wait_until 30 e2e_window "Usar uma foto") || fail "Usar uma foto opened no dialog"
e2e_wait_until 10 e2e_focused "$opener" || fail "the open dialog did not take the keyboard"
xdotool type --delay 20 "$("$RUN" winepath -w "$photo" 2>/dev/null | tr -d '\r')"
xdotool key Return
e2e_wait_until 20 e2e_no_window "Usar uma foto" || fail "the open dialog stayed"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard back from the open dialog"
e2e_shot "$shots" card-photo-wine
rm -f "$pictures/cartao-amizade.png"
xdotool key alt+s
dialog=$(e2e_wait_until 30 e2e_window "Salvar imagem") || fail "Salvar imagem opened no dialog the second time"
e2e_wait_until 10 e2e_focused "$dialog" || fail "the save dialog did not take the keyboard the second time"
xdotool key Return
e2e_wait_until 20 test -s "$pictures/cartao-amizade.png" || fail "the card with the photo was not saved"
e2e_wait_until 10 e2e_no_window "Salvar imagem" || fail "the save dialog stayed"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard back after the second save"
colour() { convert "$pictures/cartao-amizade.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.b)]" info:; }
case "$(colour 540 20)" in
2[0-9][0-9]\ [0-9] | 2[0-9][0-9]\ [0-9][0-9]) ;;
*) fail "the card's top is $(colour 540 20) (red, blue), not the photo's red band" ;;
esac
case "$(colour 540 1060)" in
[0-9]\ 1[6-9][0-9] | [0-9][0-9]\ 1[6-9][0-9]) ;;
*) fail "the card's foot is $(colour 540 1060) (red, blue), not the photo's blue" ;;
esac
[ -n "$shots" ] && cp "$pictures/cartao-amizade.png" "$shots/card-photo-saved-wine.png"

# Ctrl+P: with a printer, the preview step (left with Esc); with none (a
# wine prefix has none unless a print server is reachable), a box that
# says so, which Enter closes. Either way the window is as it was.
xdotool key ctrl+p
printing() { e2e_window "Imprimir cartão" || e2e_window "Imprimir"; }
shown=$(e2e_wait_until 30 printing) || fail "Ctrl+P opened neither the preview step nor a box"
e2e_shot "$shots" card-print-wine
if [ "$(xdotool getwindowname "$shown")" = "Imprimir cartão" ]; then
    xdotool key Escape
else
    xdotool key Return
fi
e2e_wait_until 10 e2e_no_window "Imprimir cartão" || fail "the preview step stayed"
e2e_wait_until 10 e2e_no_window "Imprimir" || fail "the print box stayed"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard back after Ctrl+P"
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not hide the card window"
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+F4
e2e_wait_until 20 e2e_ended "$APP_PID" || fail "Alt+F4 did not end the program"
echo "velumar.exe under wine: WhatsApp's address handed on, the card window opened, copied and saved, on a photo too; Ctrl+P: $(xdotool getwindowname "$shown" 2>/dev/null || echo answered)"
