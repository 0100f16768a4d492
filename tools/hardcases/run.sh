#!/usr/bin/env bash
# The hard cases that take minutes and stay out of the default test run:
# memory over five minutes of music, typing and 100 installs; 500 starts and
# ends of the program; ten minutes of damaged archives through the
# extraction class. Prints each one's figures.
#
#   tools/hardcases/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$here/build}
cmake --build "$build"

status=0
# The clicks go where this build's window has its buttons.
export DIVUVAD_LAYOUT="$build/tools/divuvad-layout"
"$here/tools/hardcases/memory-soak.sh" "$build/release" 300 100 || status=1
"$here/tools/hardcases/exit-loop.sh" "$build/release" 500 || status=1
# QtTest ends a test function after five minutes unless told otherwise.
QTEST_FUNCTION_TIMEOUT=900000 DIVUVAD_FUZZ_SECONDS=600 DIVUVAD_FUZZ_SEED=$RANDOM \
  "$build/tests/tst_fuzz_extract" -silent || status=1
exit $status
