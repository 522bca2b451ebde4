#!/bin/sh
# A card printed on a real print server: a CUPS server of the check's own
# (its configuration, spool, logs and port on 127.0.0.1 in the check's
# temporary folder) with a cups-pdf queue as its default printer. The card
# window's "Imprimir…" is driven by keys: its preview step, then Qt's print
# dialog, which lists the server's printers; the PDF that cups-pdf writes
# holds the message and both names, drawn as text. Where the server cannot start
# here the check says so and is skipped. With E2E_SHOTS set, pictures of
# the preview step, the print dialog and the printed page go there.
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_need_tools pdftotext pdftoppm pdfinfo pdffonts pdfimages tesseract convert
tesseract --list-langs 2>/dev/null | grep -qx por || { echo "SKIP: tesseract-ocr-por is not installed"; exit 77; }
. "$(dirname "$0")/print_server.sh"
print_server_need
e2e_enter_display "$@"
print_server_start

export HOME="$E2E_DIR/home"
mkdir -p "$HOME"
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

# Ctrl+P: the preview step, which takes the keyboard; Enter goes on to
# the print dialog.
xdotool key ctrl+p
step=$(e2e_wait_until 15 e2e_window "Imprimir cartão") || fail "Ctrl+P opened no preview step"
e2e_wait_until 10 e2e_focused "$step" || fail "the preview step did not take the keyboard"
e2e_shot "${E2E_SHOTS:-}" print-preview
xdotool key Return
dialog=$(e2e_wait_until 20 e2e_window "Imprimir") || fail "the preview step opened no print dialog"
e2e_wait_until 10 e2e_focused "$dialog" || fail "the print dialog did not take the keyboard"
e2e_shot "${E2E_SHOTS:-}" print-dialog
# The dialog offers the server's default printer; Enter prints on it.
xdotool key Return
e2e_wait_until 10 e2e_no_window "Imprimir" || fail "the print dialog stayed"
pdf=$(e2e_wait_until 60 new_pdf cartao-agradecimentos) ||
    fail "cups-pdf wrote nothing in $PRINT_OUT: $(print_server_log)"
page=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
fonts=$(pdffonts "$pdf" 2>/dev/null | tail -n +3 | wc -l)
images=$(pdfimages -list "$pdf" 2>/dev/null | tail -n +3 | wc -l)
text=$(pdftotext "$pdf" - 2>/dev/null | tr '\n' ' ')
pdftoppm -r 150 -png -singlefile "$pdf" "$E2E_DIR/printed"
[ -n "${E2E_SHOTS:-}" ] && pdftoppm -r 60 -png -singlefile "$pdf" "$E2E_SHOTS/printed-page"
remove_ours cartao-agradecimentos
case "$page" in
*"(A4)"* | *"(letter)"*) ;;
*) fail "the printed page is $page, neither A4 nor Letter" ;;
esac
# The words went to the printer as text in the card's face, not as a
# picture of them: a font on the page and no image.
{ [ "$fonts" -ge 1 ] && [ "$images" -eq 0 ]; } || fail "the printed page has $fonts fonts and $images images"
# The card at the size the preview step offered first, 10 x 10 cm (590
# dots at 150 an inch), to a millimetre.
box=$(convert "$E2E_DIR/printed.png" -fuzz 3% -trim -format '%w %h' info: 2>/dev/null)
within() { [ "$1" -ge 585 ] && [ "$1" -le 597 ]; }
# shellcheck disable=SC2086  # the two numbers, split on purpose
{ within ${box% *} && within ${box#* }; } ||
    fail "the printed card is $box dots at 150 an inch, not 10 x 10 cm"
# cups-pdf's way to PDF (through PostScript and Ghostscript) keeps the
# glyphs but not which letter each is, so pdftotext reads codes where the
# card's words are: the page is read as a person reads it, by OCR, and
# by pdftotext where it can.
ocr=$(tesseract "$E2E_DIR/printed.png" - -l por 2>/dev/null | tr '\n' ' ')
missing=""
for word in Helena Roberto $("$ENTRY" 101 | tr -c '[:alpha:]\n' ' '); do
    case " $ocr $text " in
    *"$word"*) ;;
    *) missing="$missing $word" ;;
    esac
done
[ -z "$missing" ] || fail "the printed page lacks:$missing (OCR read: $ocr; pdftotext read: $text)"

xdotool key Escape
e2e_wait_until 5 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not hide the card window"
print_server_stop
echo "card print: the preview step and the print dialog by keys, the card on $page from cups-pdf, its words drawn as text and read back"
