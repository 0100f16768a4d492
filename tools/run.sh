#!/usr/bin/env bash
# Sets up the machine, builds the program with its demo release and starts it
# on the user's display.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja
cmake --build "$here/build" --target release
exec "$here/build/release/divuvad"
