#!/bin/sh
# A test program of the Windows build under wine on a real X display
# (Xvfb with openbox): for what the offscreen platform has not, such as
# the windows platform's accessibility.
#   on_display.sh WINE_RUN PROGRAM [ARGS...]
set -u
RUN="$1"; shift
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64
e2e_enter_display
e2e_wait_until 20 e2e_no_blind_desktop "$(e2e_wine_prefix "$RUN")" || fail "wine kept a desktop without a display"
(cd "$E2E_DIR" && "$RUN" "$@")
exit $?
