#!/usr/bin/env bash
# Runs the release's program for a while against a private X server and a
# PulseAudio null sink, music and typewriter going, and clicks install again
# and again; samples the program's resident memory after each click and
# prints how much it grew from the second click to the last.
#
#   tools/hardcases/memory-soak.sh RELEASE_DIR [SECONDS] [CLICKS]
set -euo pipefail

release=${1:?usage: memory-soak.sh RELEASE_DIR [SECONDS] [CLICKS]}
seconds=${2:-300}
clicks=${3:-100}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$here/tools/lib/session.sh"
open_release_session "$release"

"$program" 2>/dev/null &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

start=$(date +%s)
pause=$(awk -v s="$seconds" -v c="$clicks" 'BEGIN { printf "%.2f", s / c }')
first=0
second=0
last=0
for ((i = 1; i <= clicks; i++)); do
  click_install
  close_box '^ZA-Dov$' || { echo "memory soak: click $i showed no success box" >&2; exit 1; }
  sleep "$pause"
  last=$(rss)
  [ "$i" -eq 1 ] && first=$last
  [ "$i" -eq 2 ] && second=$last
done
elapsed=$(( $(date +%s) - start ))
kill -0 "$pid"
click_exit
wait "$pid"
growth=$((last - second))
echo "memory soak: ${elapsed} s, $clicks install clicks; resident ${first} kB after the first click, ${second} kB after the second, ${last} kB after the last: ${growth} kB growth ($(( growth / (clicks > 2 ? clicks - 2 : 1) )) kB a click)"
[ "$growth" -lt 2048 ]
