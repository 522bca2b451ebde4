#!/bin/sh
# Install what building and running need (first time only), build the
# program, and start Velumar. The personal message file VL32.DAT is kept in
# the folder the program is started in.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run
"$here/scripts/build.sh" velumar
exec "$here/build/src/velumar"
