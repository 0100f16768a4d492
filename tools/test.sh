#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja
cmake --build "$here/build"
ctest --test-dir "$here/build" --output-on-failure "$@"
