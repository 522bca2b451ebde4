#!/bin/sh
# Set up (first time only), build, and start Velumar. The personal message
# file VL32.DAT is kept in the folder the program is started in.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" velumar
exec "$here/build/src/velumar"
