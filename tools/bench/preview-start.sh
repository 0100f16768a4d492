#!/usr/bin/env bash
# How long `tools/pack-release --preview` takes until the preview has shown
# the intro, in an empty cache of its own: the first start, a later start,
# and the first start after a pack has built the packer's tools (a pack
# whose intro is refused, which builds the checkers and stops). Builds at
# CMAKE_BUILD_PARALLEL_LEVEL jobs (4 unless set). Prints table rows.
#   tools/bench/preview-start.sh [SOURCE_TREE]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tree=$(cd "${1:-$here}" && pwd)
source "$here/tools/lib/session.sh"
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; end_session; rm -rf "$work"' EXIT
start_session "$work"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
mkdir -p "$work/intro" "$work/refused" "$work/art"
printf 'ONE\n' >"$work/intro/text.txt"
printf 'BAD\tTAB\n' >"$work/refused/text.txt"
printf 'art\n' >"$work/art/a.txt"
# The music is not read before the intro is refused.
head -c 4096 /dev/urandom >"$work/tune.mp3"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# Starts the preview through the packer in the cache $1 and prints the
# seconds until it has shown the intro.
preview() {
  local t0 deadline=$((SECONDS + 1800))
  t0=$(now)
  XDG_CACHE_HOME=$1 "$tree/tools/pack-release" --preview --intro "$work/intro" >"$work/log" 2>&1 &
  pid=$!
  until grep -q 'divuvad-preview: shown' "$work/log"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$work/log" >&2
      exit 1
    fi
    sleep 0.01
  done
  since "$t0"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

echo "bench: the preview's start in $tree" >&2
first=$(preview "$work/cache1")
later=$(preview "$work/cache1")
t0=$(now)
XDG_CACHE_HOME=$work/cache2 "$tree/tools/pack-release" --intro "$work/refused" "$work/art" "$work/tune.mp3" \
  "$work/out" >"$work/pack.log" 2>&1 && { echo "bench: the refused intro was packed" >&2; exit 1; }
grep -q 'the intro is refused' "$work/pack.log" || { cat "$work/pack.log" >&2; exit 1; }
pack=$(since "$t0")
after=$(preview "$work/cache2")
printf '| first start, empty cache | %s s |\n' "$first"
printf '| later start | %s s |\n' "$later"
printf '| a pack that builds the checkers, empty cache | %s s |\n' "$pack"
printf '| then the first start of the preview | %s s |\n' "$after"
