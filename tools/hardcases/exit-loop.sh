#!/usr/bin/env bash
# Starts the release's program again and again against a private X server
# and a PulseAudio null sink: each cycle clicks install, closes the box,
# clicks exit, and checks how the program ended. Prints the count of cycles
# and of those that did not end with exit code 0.
#
#   tools/hardcases/exit-loop.sh RELEASE_DIR [CYCLES]
set -euo pipefail

release=${1:?usage: exit-loop.sh RELEASE_DIR [CYCLES]}
cycles=${2:-500}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$here/tools/lib/session.sh"
open_release_session "$release"

failed=0
for ((i = 1; i <= cycles; i++)); do
  rm -rf "$work/release/divuvad02"
  "$program" 2>"$work/stderr" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1 || true)
  if [ -n "$window" ]; then
    click_install
    close_box '^ZA-Dov$' || true
    sleep 0.2
    click_exit
  fi
  code=0
  timeout 20 tail --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null || true
  wait "$pid" || code=$?
  if [ "$code" -ne 0 ]; then
    failed=$((failed + 1))
    echo "cycle $i: exit code $code: $(tail -n 2 "$work/stderr" | tr '\n' ' ')"
  fi
done
echo "exit loop: $cycles cycles, $failed did not end with exit code 0"
[ "$failed" -eq 0 ]
