#!/bin/sh
# A card printed to a PDF file through the card window's dialogs, where no
# printer is installed (no print server answers): Ctrl+P, the preview step
# (which says so), then Qt's print dialog, which offers "print to file"
# and a name from the card; Enter on each. The PDF is the whole card, its
# words as text, and nothing else is left beside it.
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_need_tools pdftotext pdfinfo
e2e_enter_display "$@"
export HOME="$E2E_DIR/home"
mkdir -p "$HOME"
# A print server that is not there: no printers.
export CUPS_SERVER=127.0.0.1:9
e2e_start "$PROG"
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
xdotool key Down            # "Amizade", entry 111
e2e_wait_until 5 e2e_copies "$("$ENTRY" 111)" || fail "Down did not show entry 111"
xdotool key Up              # "Agradecimentos", entry 101
e2e_wait_until 5 e2e_copies "$("$ENTRY" 101)" || fail "Up did not show entry 101"
xdotool key ctrl+shift+c
card=$(e2e_wait_until 10 e2e_window "Cartão - Velumar 2.5") || fail "Ctrl+Shift+C opened no card window"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not come to the front"
xdotool type --delay 30 "Helena"
xdotool key Tab
xdotool type --delay 30 "Roberto"
xdotool key ctrl+p
step=$(e2e_wait_until 15 e2e_window "Imprimir cartão") || fail "Ctrl+P opened no preview step"
e2e_wait_until 10 e2e_focused "$step" || fail "the preview step did not take the keyboard"
xdotool key Return
dialog=$(e2e_wait_until 20 e2e_window "Imprimir") || fail "the preview step opened no print dialog"
e2e_wait_until 10 e2e_focused "$dialog" || fail "the print dialog did not take the keyboard"
xdotool key Return
pdf="$HOME/cartao-agradecimentos.pdf"
e2e_wait_until 20 test -s "$pdf" || fail "no PDF in $HOME: $(ls -A "$HOME")"
e2e_wait_until 10 e2e_no_window "Imprimir" || fail "the print dialog stayed"
# What the desktop's libraries keep in a home (fontconfig's cache, as a
# user) is theirs; anything else beside the PDF would be ours.
beside=$(find "$HOME" -mindepth 1 -maxdepth 1 ! -name .cache ! -name .config ! -name .local -printf '%f\n')
[ "$beside" = "cartao-agradecimentos.pdf" ] || fail "beside the PDF: $beside"
pdfinfo "$pdf" | grep -q "^Title: *cartao-agradecimentos" || fail "the PDF's title is not the card's: $(pdfinfo "$pdf" | grep Title)"
text=$(pdftotext "$pdf" - 2>/dev/null | tr '\n' ' ')
missing=""
for word in Helena Roberto $("$ENTRY" 101 | tr -c '[:alpha:]\n' ' '); do
    case " $text " in
    *"$word"*) ;;
    *) missing="$missing $word" ;;
    esac
done
[ -z "$missing" ] || fail "the PDF's text lacks:$missing (it reads: $text)"
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not hide the card window"
echo "card printed to a file: the preview step and the print dialog by keys, a PDF of the card, its words as text"
