#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test; then builds it
# all again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# tests once more, where any report from the program's own code fails.
#
#   tools/test.sh [CTEST ARGUMENTS...]
#
# DIVUVAD_TEST_JOBS sets how many suites run at once (default: from the
# cores). Compiled objects are kept in ccache's cache outside the clone, so a
# second run, or a fresh clone of the same code, compiles little.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/setup.sh"
started=$SECONDS
say() { echo "test: $* ($((SECONDS - started)) s)"; }

# The compiler runs through ccache in every build of this run, the packer's
# own builds inside the tests included. Paths inside the clone are hashed
# relative to it, so a clone elsewhere finds the same objects.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$here CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  ccache --zero-stats >/dev/null
fi

# The Windows test's Qt and libraries, built once per machine into a cache
# outside the tree; a later run finds them at once.
"$here/tools/windows/build-deps.sh"
say "Windows dependencies ready"

cores=$(nproc)
jobs=${DIVUVAD_TEST_JOBS:-$(( cores < 4 ? 2 : (cores > 16 ? 8 : cores / 2) ))}

# Runs the suites of one build, several at once. A suite that fails is run
# once more, alone, before it fails the run: the end-to-end tests share a
# loaded machine with X servers and sound servers of their own. A first
# failure that the second run mends is named in the log, so a flaky suite is
# seen, and a second failure is still a failure.
run_suites() {
  local build=$1; shift
  local failed=$build/Testing/Temporary/LastTestsFailed.log
  rm -f "$failed"
  if ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"; then
    return 0
  fi
  [ -s "$failed" ] || return 1
  local names
  names=$(cut -d: -f2- "$failed" | paste -sd' ')
  say "failed at first in $(basename "$build"): $names; running them once more, one at a time"
  if ctest --test-dir "$build" --output-on-failure --rerun-failed; then
    say "FLAKY in $(basename "$build"): $names failed at first and passed when run again"
    return 0
  fi
  say "failed twice in $(basename "$build"): $(cut -d: -f2- "$failed" | paste -sd' ')"
  return 1
}

cmake -S "$here" -B "$here/build" -G Ninja
cmake --build "$here/build"
say "plain build done"
run_suites "$here/build" "$@"
say "plain tests passed"

# The release packer's tests build programs of their own, without
# sanitizers (the Windows one's runs under Wine), so they run in the plain
# build only.
cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DDIVUVAD_SANITIZE=ON
cmake --build "$here/build-sanitize"
say "sanitizer build done"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizers/lsan.supp:fast_unwind_on_malloc=0"
export ASAN_OPTIONS="fast_unwind_on_malloc=0:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run_suites "$here/build-sanitize" -E '^(tst_packer|tst_e2e_windows)$' "$@"
say "sanitizer tests passed"
command -v ccache >/dev/null && ccache --show-stats | sed 's/^/test: ccache: /' | head -n 12
exit 0
