# shellcheck shell=sh
# A print server of a check's own: CUPS with its configuration, spool, logs
# and port on 127.0.0.1 in a temporary folder of its own, and a cups-pdf
# queue, CardPDF, as its default printer. Source it after lib.sh:
#   print_server_need    exit 77 (skipped) where it cannot run here
#   print_server_start   after e2e_enter_display: starts it and exports
#                        CUPS_SERVER; sets CUPSD_PID, and PRINT_OUT, the folder
#                        cups-pdf writes in; exit 77 where cupsd does not start
#   new_pdf TITLE        the PDF of this check's job, once there and whole
#   remove_ours TITLE    removes it
#   print_server_stop    stops the server by its process id

print_server_need() {
    e2e_need_tools /usr/sbin/cupsd lpadmin lpstat pdfinfo
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -r "$ppd" ]; then
        echo "SKIP: printer-driver-cups-pdf is not installed (scripts/setup.sh test installs it)"
        exit 77
    fi
    # cups-pdf writes as the job's owner and must be started by root: a
    # server of a user's own cannot run it.
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: a print server with cups-pdf needs root to start, and this runs as $(id -un)"
        exit 77
    fi
}

print_server_start() {
    # In a folder its filters (which run as the print system's user, not
    # as root) can reach, unlike the check's.
    cups=$(mktemp -d /tmp/velumar-cups.XXXXXX) || fail "no temporary folder for the print server"
    trap 'e2e_cleanup; rm -rf "$cups"' EXIT
    chmod 755 "$cups"
    mkdir -p "$cups/spool" "$cups/tmp" "$cups/cache" "$cups/state" "$cups/log"
    chmod 1777 "$cups/tmp"
    port=$(( 20000 + $$ % 20000 ))
    cat >"$cups/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
LogLevel debug
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
Printcap $cups/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
EOF
    /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/cupsd.out" 2>&1 &
    CUPSD_PID=$!
    E2E_PIDS="$E2E_PIDS $CUPSD_PID"
    export CUPS_SERVER="127.0.0.1:$port"
    if ! e2e_wait_until 15 print_server_running 2>/dev/null; then
        echo "SKIP: cupsd did not start here: $(tail -n 1 "$cups/cupsd.out" "$cups/log/error_log" 2>/dev/null | tr '\n' ' ')"
        exit 77
    fi
    timeout 20 lpadmin -p CardPDF -v cups-pdf:/ -P "$ppd" -E 2>/dev/null || fail "lpadmin could not make the cups-pdf queue"
    timeout 10 lpadmin -d CardPDF || fail "lpadmin could not make CardPDF the default printer"

    # Where cups-pdf writes: its configuration's Out (the system's own,
    # which a check cannot change), for the job's owner, this user.
    owner=$(id -un)
    owner_home=$(getent passwd "$owner" | cut -d: -f6)
    PRINT_OUT=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null)
    # shellcheck disable=SC2016  # cups-pdf's own placeholder, replaced below
    [ -n "$PRINT_OUT" ] || PRINT_OUT='/var/spool/cups-pdf/${USER}'
    PRINT_OUT=$(printf '%s\n' "$PRINT_OUT" | sed "s|\${HOME}|$owner_home|; s|\${USER}|$owner|")
    mkdir -p "$PRINT_OUT" 2>/dev/null
    print_server_before="$E2E_DIR/pdfs-before"
    ls -A "$PRINT_OUT" >"$print_server_before" 2>/dev/null
}

print_server_running() { kill -0 "$CUPSD_PID" 2>/dev/null && timeout 5 lpstat -r 2>/dev/null | grep -q "is running"; }

# The PDF of this check's job, titled $1 (the program names the job after
# the card): a file that was not there before, read whole. cups-pdf
# writes where every queue of this machine's user does, so the title
# keeps apart what another check prints at the same time.
new_pdf() {
    for f in "$PRINT_OUT"/*.pdf; do
        [ -s "$f" ] || continue
        grep -qxF "$(basename "$f")" "$print_server_before" && continue
        pdfinfo "$f" 2>/dev/null | grep -q "^Title: .*$1" || continue
        echo "$f"
        return 0
    done
    return 1
}
remove_ours() { pdf=$(new_pdf "$1") && rm -f "$pdf"; }

# What the server says of the job, for a failure's message.
print_server_log() {
    echo "$(timeout 5 lpstat -W all -o 2>&1 | tr '\n' ' ') $(grep -E '^E |\[Job' "$cups/log/error_log" | grep -i -E 'error|denied|unable|fail' | tail -n 5 | tr '\n' ' ')"
}

print_server_stop() {
    kill "$CUPSD_PID"
    e2e_wait_until 10 e2e_ended "$CUPSD_PID" || fail "cupsd did not stop"
}
