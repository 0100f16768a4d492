#!/usr/bin/env bash
# The preview's figures, on a private X server: how long a saved change to
# an intro folder takes until the preview shows it (a text rewritten in
# place, a picture replaced by a new file), against starting the preview
# anew on the changed folder, which is the least that a preview without a
# watch would cost. Prints table rows; tools/bench/run.sh takes them in.
#   tools/bench/preview.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$here/build}
rounds=${BENCH_PREVIEW_ROUNDS:-7}
source "$here/tools/lib/session.sh"
cmake --build "$build" --target divuvad-preview >/dev/null
preview="$build/tools/preview/divuvad-preview"

work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; end_session; rm -rf "$work"' EXIT
start_session "$work"

now() { date +%s.%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }'; }

intro="$work/intro"
log="$work/preview.log"
mkdir -p "$intro"
printf 'ONE\n' >"$intro/text.txt"
# Two pictures to take turns: the default one, and the same with the layout
# guide drawn over it.
cp "$here/assets/background.jpg" "$work/picture1.jpg"
QT_QPA_PLATFORM=offscreen "$preview" --layout-picture "$work/layout.png"
convert "$work/layout.png" -resize 450x475\! -quality 95 "$work/picture2.jpg"

# Starts the preview with its lines stamped by the time they came.
start() {
  : >"$log"
  "$preview" "$intro" > >(while IFS= read -r line; do printf '%s %s\n' "$(now)" "$line"; done >>"$log") 2>/dev/null &
  pid=$!
}
# Waits for the preview's `n`th "shown" and prints its stamp.
shown() {
  local n=$1 deadline=$((SECONDS + 60)) stamp
  while [ "$SECONDS" -lt "$deadline" ]; do
    stamp=$(grep ' divuvad-preview: shown$' "$log" | sed -n "${n}p" | cut -d ' ' -f 1) || true
    [ -n "$stamp" ] && { echo "$stamp"; return; }
    sleep 0.01
  done
  echo "bench: the preview did not show the change" >&2
  exit 1
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

echo "bench: the preview" >&2
start
shown 1 >/dev/null
text_times=() picture_times=()
for ((i = 1; i <= rounds; i++)); do
  t0=$(now)
  printf 'LINE %d\n' "$i" >"$intro/text.txt"
  t1=$(shown $((2 * i)))
  text_times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  t0=$(now)
  cp "$work/picture$((i % 2 + 1)).jpg" "$intro/new.jpg.tmp"
  mv "$intro/new.jpg.tmp" "$intro/background.jpg"
  t1=$(shown $((2 * i + 1)))
  picture_times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
done
stop

anchor_times=()
for ((i = 1; i <= rounds; i++)); do
  printf 'AGAIN %d\n' "$i" >"$intro/text.txt"
  t0=$(now)
  start
  t1=$(shown 1)
  anchor_times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  stop
done

text=$(printf '%s\n' "${text_times[@]}" | median)
picture=$(printf '%s\n' "${picture_times[@]}" | median)
anchor=$(printf '%s\n' "${anchor_times[@]}" | median)
row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4"; }
row "Preview: text.txt saved → shown (aim ≤ 1 s), median of $rounds" "$(ms "$text") ms" \
  "the preview started anew $(ms "$anchor") ms" "$(ratio "$text" "$anchor")"
row "Preview: background.jpg replaced → shown (aim ≤ 1 s), median of $rounds" "$(ms "$picture") ms" \
  "the preview started anew $(ms "$anchor") ms" "$(ratio "$picture" "$anchor")"
