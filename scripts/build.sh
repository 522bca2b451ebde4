#!/bin/sh
# Configure and build Velumar in ./build (the "dev" preset): everything that
# what is installed allows (the tests and benchmarks when their libraries
# are there), or only the targets named as arguments. Incremental: a second
# run builds what changed. Installs nothing (see scripts/setup.sh).
set -eu
cd "$(dirname "$0")/.."
# Configuring again is quick, and picks up test libraries installed since.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --preset dev >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
# What configuring says of what is built (a test library missing, say).
grep -E '^-- Velumar: ' "$log" || true
if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
else
    cmake --build build
fi
