#!/usr/bin/env bash
# Sets up the machine, makes the demo release with the release packer, as a
# group makes its own, and starts it on the user's display.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/setup.sh"
"$here/tools/pack-release" --demo --replace --build-dir "$here/build/demo-build" "$here/build/demo-release"
exec "$here/build/demo-release/divuvad02/divuvad"
