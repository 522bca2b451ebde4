#!/bin/sh
# Set up (first time only), build, and make the Debian package
# build/velumar_2.5-1_amd64.deb from the project's install rules. Install it
# with:  sudo apt-get install ./build/velumar_*.deb
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run package
"$here/scripts/build.sh"
cd "$here/build"
cpack -G DEB
ls -l "$here"/build/velumar_*.deb
