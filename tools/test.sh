#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test; then builds it
# all again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# tests once more, where any report from the program's own code fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/setup.sh"

# The Windows test's Qt and libraries, built once per machine into a cache
# outside the tree; a later run finds them at once.
"$here/tools/windows/build-deps.sh"

cmake -S "$here" -B "$here/build" -G Ninja
cmake --build "$here/build"
# A test that fails is run once more before it fails the run: the end-to-end
# tests share a loaded machine with X servers and sound servers of their own,
# and a second failure is still a failure.
retry=(--repeat until-pass:2)
ctest --test-dir "$here/build" --output-on-failure "${retry[@]}" "$@"

# The release packer's tests build programs of their own, without
# sanitizers (the Windows one's runs under Wine), so they run in the plain
# build only.
cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DDIVUVAD_SANITIZE=ON
cmake --build "$here/build-sanitize"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizers/lsan.supp:fast_unwind_on_malloc=0"
export ASAN_OPTIONS="fast_unwind_on_malloc=0:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir "$here/build-sanitize" --output-on-failure "${retry[@]}" -E '^(tst_packer|tst_e2e_windows)$' "$@"
