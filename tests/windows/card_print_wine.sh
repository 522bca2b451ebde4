#!/bin/sh
# A card printed from velumar.exe under wine on a print server of the
# check's own (CUPS with a cups-pdf queue, tests/e2e/print_server.sh),
# which wine offers to Windows programs as a printer: Ctrl+P, the preview
# step, then the Windows print dialog (wine's), by keys; the page goes
# through wine's printer driver to the queue, and the PDF that cups-pdf
# writes holds the card, read back by OCR. Where the server cannot start,
# or wine offers no printer from it, the check says so and is skipped.
#   card_print_wine.sh WINE_RUN VELUMAR_EXE ENTRY_TEXT_EXE
# Screenshots go to $VELUMAR_SHOTS when it is set.
set -u
RUN="$1"; PROG="$2"; ENTRY_EXE="$3"
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64 pdftoppm pdfinfo tesseract
tesseract --list-langs 2>/dev/null | grep -qx por || { echo "SKIP: tesseract-ocr-por is not installed"; exit 77; }
. "$(dirname "$0")/../e2e/print_server.sh"
print_server_need
e2e_enter_display "$@"
print_server_start
shots="${VELUMAR_SHOTS:-}"
ENTRY() { "$RUN" "$ENTRY_EXE" "$@" 2>/dev/null | tr -d '\r'; }

prefix=$(e2e_wine_prefix "$RUN")
e2e_wait_until 20 e2e_no_blind_desktop "$prefix" || fail "wine kept a desktop without a display"
(cd "$E2E_DIR" && exec "$RUN" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS="$E2E_PIDS $APP_PID"
main=$(e2e_wait_until 90 e2e_window "Velumar 2.5") || fail "the main window did not appear under wine"
e2e_focus "$main" || fail "the main window did not take the keyboard"
xdotool key Down            # "Amizade", entry 111
want=$(ENTRY 111)
e2e_wait_until 5 e2e_copies "$want" || fail "Down did not show entry 111"
xdotool key ctrl+shift+c
card=$(e2e_wait_until 30 e2e_window "Cartão - Velumar 2.5") || fail "Ctrl+Shift+C opened no card window"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard"
xdotool type --delay 40 "Helena"
xdotool key Tab
xdotool type --delay 40 "Roberto"

xdotool key ctrl+p
printing() { e2e_window "Imprimir cartão" || e2e_window "Imprimir"; }
shown=$(e2e_wait_until 30 printing) || fail "Ctrl+P opened neither the preview step nor a box"
if [ "$(xdotool getwindowname "$shown")" != "Imprimir cartão" ]; then
    e2e_shot "$shots" card-print-wine-none
    xdotool key Return
    e2e_focus "$main" && xdotool key Escape alt+F4
    e2e_wait_until 20 e2e_ended "$APP_PID"
    echo "SKIP: wine offers no printer from the check's print server (the program said so in a box)"
    exit 77
fi
e2e_wait_until 10 e2e_focused "$shown" || fail "the preview step did not take the keyboard"
e2e_shot "$shots" card-print-step-wine
xdotool key Return
e2e_wait_until 10 e2e_no_window "Imprimir cartão" || fail "the preview step stayed"
# Wine's print dialog, in the prefix's language.
dialog() { e2e_window "Print" || e2e_window "Imprimir"; }
native=$(e2e_wait_until 30 dialog) || fail "the preview step opened no print dialog"
e2e_wait_until 10 e2e_focused "$native" || fail "the print dialog did not take the keyboard"
native_name=$(xdotool getwindowname "$native" 2>/dev/null)
e2e_shot "$shots" card-print-dialog-wine
xdotool key Return
pdf=$(e2e_wait_until 90 new_pdf cartao-amizade) || fail "cups-pdf wrote nothing in $PRINT_OUT: $(print_server_log)"
page=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
pdftoppm -r 150 -png -singlefile "$pdf" "$E2E_DIR/printed"
[ -n "$shots" ] && pdftoppm -r 60 -png -singlefile "$pdf" "$shots/printed-page-wine"
remove_ours cartao-amizade
ocr=$(tesseract "$E2E_DIR/printed.png" - -l por 2>/dev/null | tr '\n' ' ')
missing=""
for word in Helena Roberto $(printf '%s\n' "$want" | tr -c '[:alpha:]\n' ' '); do
    case " $ocr " in
    *"$word"*) ;;
    *) missing="$missing $word" ;;
    esac
done
[ -z "$missing" ] || fail "the page printed under wine lacks:$missing (OCR read: $ocr)"
e2e_focus "$card" || fail "the card window did not take the keyboard back after printing"
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not hide the card window"
# The program ends by its own key: a wine program outlives the launcher
# the clean-up would stop.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+F4
e2e_wait_until 20 e2e_ended "$APP_PID" || fail "Alt+F4 did not end the program"
print_server_stop
echo "velumar.exe under wine: the card printed through wine's print dialog on $page from cups-pdf, read back (the dialog: '$native_name')"
