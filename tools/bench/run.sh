#!/usr/bin/env bash
# Every speed and memory figure of the program, each beside its anchor and as
# a ratio, in one run on a private X server and PulseAudio null sink:
#   tools/bench/run.sh [BUILD_DIR]      (BENCH_LINES=63 types the whole text;
#                                        BENCH_EXTRACTION=0 leaves extraction out;
#                                        BENCH_SECONDS=20 is each CPU measurement)
# Extraction runs through the extraction class with the UnRAR library that a
# release ships, against `unrar x`; the window against a bare Qt window that
# paints the same picture; the music thread against `mpg123 --loop -1`; the
# typing against its nominal timeline; the preview's figures come from
# tools/bench/preview.sh.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$here/build}
lines=${BENCH_LINES:-63}
extraction=${BENCH_EXTRACTION:-1}
source "$here/tools/lib/session.sh"
cmake --build "$build" --target release divuvad-bench-extract divuvad-bench-check divuvad-bench-timer divuvad-bench-bare-window \
  divuvad-bench-install-ticks divuvad-bench-minimal-window >/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; end_session; rm -rf "$work"' EXIT
start_session "$work"
tools="$build/tools"
release="$work/release"
cp -r "$build/release" "$release"
cp "$release/libunrar.so.5" "$tools/libunrar.so.5"
trap 'kill $(jobs -p) 2>/dev/null || true; end_session; rm -rf "$work" "$tools/libunrar.so.5"' EXIT

rows=()
row() { rows+=("$(printf '| %s | %s | %s | %s |' "$1" "$2" "$3" "$4")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }

# CPU seconds a process (or one of its threads) has used so far.
cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "$1"; }
thread_stat() {
  local pid=$1 name=$2 task
  for task in /proc/"$pid"/task/*; do
    [ "$(cat "$task/comm")" = "$name" ] && { echo "$task/stat"; return; }
  done
}
now() { date +%s.%N; }

# --- Extraction ------------------------------------------------------------
extract() {
  local label=$1; shift
  local out
  out=$("$tools/divuvad-bench-extract" "$@" 2>&1 | tail -n 1)
  # archive N MB; median: class A s, unrar x B s, ratio R
  local ours theirs
  ours=$(sed -n 's/.*class \([0-9.]*\) s.*/\1/p' <<<"$out")
  theirs=$(sed -n 's/.*unrar x \([0-9.]*\) s.*/\1/p' <<<"$out")
  row "$label" "$ours s" "\`unrar x\` $theirs s" "$(ratio "$ours" "$theirs")"
}
echo "bench: extraction" >&2
[ "$extraction" = 1 ] || extract() { :; }
extract "Install in a packed release (archive checked, then extracted), 200 MB, \`-hp\` (aim ≤ 0.55)" 200 3 8 --checked
extract "Install, 200 MB, \`-hp\`, no archive check" 200 3
extract "Install, 200 MB, no password (what is left without AES)" 200 3 8 --plain
extract "Install, 10,000 files of ~4.4 KB in 100 folders, rar's defaults, \`-hp\` (aim ≤ 1.05)" 44 3 10000 -m3 --folders=100
extract "Install, 20,000 files in 100 folders, rar's defaults, \`-hp\` (aim ≤ 1.05)" 88 3 20000 -m3 --folders=100
extract "Install, 10,000 files in 100 folders, rar's defaults, \`-p\` (aim ≤ 1.05)" 44 3 10000 -m3 -p --folders=100
extract "Install, 20,000 files in 100 folders, rar's defaults, \`-p\` (aim ≤ 1.05)" 88 3 20000 -m3 -p --folders=100
extract "Install, 10,000 files in 100 folders, \`-hp\`, as the packer packs (\`-qo-\`)" 44 3 10000 -m3 -qo- --folders=100

# The art as groups ship it, packed as the packer packs it (\`-m3 -hp -qo-\`
# and its list of types that are stored), against the switches before the
# list; install checked, beside \`7z x\` of the same archive and \`cp -r\` of
# the extracted tree; then the archive check alone, on 200 MB as the packer
# stores it: its 4 MiB chunks on all cores (8 threads at most) against one
# thread, in turns.
if [ "$extraction" = 1 ]; then
  stored_types=$(sed -n 's/^stored_types="\(.*\)"$/\1/p' "$here/tools/pack-release")
  store_switch="-ms$(for type in $stored_types; do printf '%s;%s;' "$type" "${type^^}"; done)"
  field() { sed -n "s/.*$1 \([0-9.]*\) .*/\1/p" <<<"$2"; }
  art() { "$tools/divuvad-bench-extract" "$@" 2>&1 | tail -n 1; }
  jpeg=$(art 200 5 100 --kind=jpeg --checked --anchors -m3 -qo- "${store_switch%;}")
  jpeg_before=$(art 200 3 100 --kind=jpeg --checked --anchors -m3 -qo-)
  text=$(art 200 5 100 --kind=text --checked --anchors -m3 -qo- "${store_switch%;}")
  row "Install, 200 MB of JPEG-like art as the packer packs it, checked (aim ≤ 0.8)" "$(field class "$jpeg") s" \
      "\`7z x\` $(field '7z x' "$jpeg") s" "$(ratio "$(field class "$jpeg")" "$(field '7z x' "$jpeg")")"
  row "The same against copying the extracted tree (aim ≤ 2.0)" "$(field class "$jpeg") s" \
      "\`cp -r\` $(field 'cp -r' "$jpeg") s" "$(ratio "$(field class "$jpeg")" "$(field 'cp -r' "$jpeg")")"
  row "Install, 200 MB of text art as the packer packs it, checked (aim ≤ 0.3)" "$(field class "$text") s" \
      "\`unrar x\` $(field 'unrar x' "$text") s" "$(ratio "$(field class "$text")" "$(field 'unrar x' "$text")")"
  row "Packing 200 MB of JPEG-like art, JPEGs stored (aim ≤ 0.1)" "$(field packing "$jpeg") s" \
      "compressed as before $(field packing "$jpeg_before") s" "$(ratio "$(field packing "$jpeg")" "$(field packing "$jpeg_before")")"
  row "Install of that art, JPEGs stored" "$(field class "$jpeg") s" \
      "compressed as before $(field class "$jpeg_before") s" "$(ratio "$(field class "$jpeg")" "$(field class "$jpeg_before")")"
  row "Its archive, JPEGs stored" "$(field size "$jpeg") bytes" \
      "compressed as before $(field size "$jpeg_before") bytes" "$(ratio "$(field size "$jpeg")" "$(field size "$jpeg_before")")"

  check=$("$tools/divuvad-bench-check" 200 7 2>&1 | tail -n 1)
  row "The archive check alone, 200 MB, on all cores" "$(field all "$check") s" \
      "one thread $(field one "$check") s" "$(ratio "$(field all "$check")" "$(field one "$check")")"
fi

# --- The window at work ------------------------------------------------------
# Starts a program, waits until its window is on the screen, and prints the
# seconds that took.
first_frame() {
  local started pid
  started=$(now)
  # Not the caller's output: that is read to its end.
  "$@" >/dev/null 2>&1 &
  pid=$!
  until [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; do sleep 0.002; done
  awk -v a="$started" -v b="$(now)" 'BEGIN { printf "%.4f", b - a }'
  echo " $pid"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "bench: start to first frame" >&2
startup() {
  local result
  for _ in 1 2 3 4 5; do
    result=$(first_frame "$@")
    kill "${result#* }"
    wait "${result#* }" 2>/dev/null || true
    echo "${result% *}"
  done | median
}
ours=$(startup "$release/divuvad")
bare=$(startup "$tools/divuvad-bench-bare-window")
minimal=$(startup "$tools/divuvad-bench-minimal-window" "$here/assets/background.jpg")
row "Start → window on the screen, 14 s demo tune (aim ≤ 1.3)" "$(awk -v s="$ours" 'BEGIN { printf "%.1f ms", s * 1000 }')" \
    "bare window $(awk -v s="$bare" 'BEGIN { printf "%.1f ms", s * 1000 }')" "$(ratio "$ours" "$bare")"
row "Start → window on the screen, against the least Qt Widgets window (aim ≤ 1.15)" \
    "$(awk -v s="$ours" 'BEGIN { printf "%.1f ms", s * 1000 }')" \
    "minimal window $(awk -v s="$minimal" 'BEGIN { printf "%.1f ms", s * 1000 }')" "$(ratio "$ours" "$minimal")"
sox -n -r 44100 -c 2 -b 16 "$work/hour.wav" synth 3600 sine 441 vol 0.3
lame --quiet -b 32 "$work/hour.wav" "$work/hour.mp3"
rm -f "$work/hour.wav"
cp -r "$release" "$work/hour-release"
cp "$work/hour.mp3" "$work/hour-release/divuvad02.mp3"
hour=$(startup "$work/hour-release/divuvad")
row "Start → window on the screen, 1-hour MP3" "$(awk -v s="$hour" 'BEGIN { printf "%.1f ms", s * 1000 }')" \
    "bare window $(awk -v s="$bare" 'BEGIN { printf "%.1f ms", s * 1000 }')" "$(ratio "$hour" "$bare")"

echo "bench: CPU and memory while typing" >&2
measure_seconds=${BENCH_SECONDS:-20}
busy() {
  # prints: cpu-percent peak-kB [music-thread-percent]
  local result pid a b ta tb
  result=$(first_frame "$@")
  pid=${result#* }
  sleep 3
  a=$(cpu "/proc/$pid/stat")
  local ga gb
  ga=$(cpu "/proc/$pid/task/$pid/stat")
  local music
  music=$(thread_stat "$pid" music || true)
  [ -n "$music" ] && ta=$(cpu "$music")
  sleep "$measure_seconds"
  b=$(cpu "/proc/$pid/stat")
  gb=$(cpu "/proc/$pid/task/$pid/stat")
  [ -n "$music" ] && tb=$(cpu "$music")
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v s="$measure_seconds" -v p="$peak" -v ta="${ta:-0}" -v tb="${tb:-0}" \
    -v ga="$ga" -v gb="$gb" \
    'BEGIN { printf "%.2f %d %.2f %.2f\n", (b - a) * 100 / s, p, (tb - ta) * 100 / s, (gb - ga) * 100 / s }'
}
read -r ours_cpu ours_peak ours_music ours_gui < <(busy "$release/divuvad")
read -r bare_cpu bare_peak _ bare_gui < <(busy "$tools/divuvad-bench-bare-window")
read -r overlaid_cpu _ _ < <(busy "$tools/divuvad-bench-bare-window" overlays)
row "CPU while typing, with music (aim ≤ 1.3)" "$ours_cpu % of a core" "bare window $bare_cpu %" "$(ratio "$ours_cpu" "$bare_cpu")"
row "CPU while typing, the GUI thread alone (the bare window has no music)" "$ours_gui % of a core" \
    "bare window $bare_gui %" "$(ratio "$ours_gui" "$bare_gui")"
row "CPU while typing, against a bare window that also draws the buttons and rows" "$ours_cpu %" \
    "overlaid bare window $overlaid_cpu %" "$(ratio "$ours_cpu" "$overlaid_cpu")"
mpg123 -q -o pulse --loop -1 "$release/divuvad02.mp3" >/dev/null 2>&1 &
mp=$!
sleep 3
a=$(cpu "/proc/$mp/stat"); sleep "$measure_seconds"; b=$(cpu "/proc/$mp/stat")
kill "$mp"; wait "$mp" 2>/dev/null || true
mpg_cpu=$(awk -v a="$a" -v b="$b" -v s="$measure_seconds" 'BEGIN { printf "%.2f", (b - a) * 100 / s }')
row "Music thread alone" "$ours_music %" "\`mpg123 --loop -1\` $mpg_cpu %" "$(ratio "$ours_music" "$mpg_cpu")"
fair=$(awk -v a="$bare_cpu" -v b="$mpg_cpu" 'BEGIN { printf "%.2f", a + b }')
row "CPU while typing, with music, against the fair anchor (aim ≤ 0.95)" "$ours_cpu % of a core" \
    "bare window $bare_cpu % + \`mpg123 --loop -1\` $mpg_cpu % = $fair %" "$(ratio "$ours_cpu" "$fair")"
row "Peak memory" "$((ours_peak / 1024)) MiB" "bare window $((bare_peak / 1024)) MiB" "$(ratio "$ours_peak" "$bare_peak")"

echo "bench: the join of the loop" >&2
sox -n -r 44100 -c 2 -b 16 "$work/sine.wav" synth 1 sine 441 vol 0.5
lame --quiet -b 192 "$work/sine.wav" "$work/sine.mp3"
# The longest run of quiet samples between the first and the last loud one,
# in milliseconds, of what the sink played while a player ran.
longest_quiet() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  timeout 4 parec -d nullsink.monitor --raw --format=s16le --channels=1 --rate=44100 >"$work/heard.raw" || true
  kill "$pid"; wait "$pid" 2>/dev/null || true
  od -An -v -td2 -w2 "$work/heard.raw" | awk '
    { x = $1 < 0 ? -$1 : $1; n++
      if (x > 300) { if (first == 0) first = n; if (first && run > longest && last) longest = run; run = 0; last = n }
      else if (first) run++ }
    END { printf "%.2f", longest / 44.1 }'
}
cp -r "$release" "$work/sine-release"
cp "$work/sine.mp3" "$work/sine-release/divuvad02.mp3"
ours_gap=$(longest_quiet "$work/sine-release/divuvad")
mpg_gap=$(longest_quiet mpg123 -q -o pulse --loop -1 "$work/sine.mp3")
row "Silence at a loop join (1 s tone)" "$ours_gap ms" "\`mpg123 --loop -1\` $mpg_gap ms" "-"

echo "bench: typing $lines lines" >&2
timeline=$("$tools/divuvad-bench-timer" "$lines" "$release/divuvad02.mp3" 2>/dev/null | tail -n 1)
# line N finished at X ms, nominal Y ms, drift D ms
measured=$(sed -n 's/.*finished at *\([0-9.]*\) ms.*/\1/p' <<<"$timeline")
nominal=$(sed -n 's/.*nominal *\([0-9]*\) ms.*/\1/p' <<<"$timeline")
row "Text typed, $lines lines" "$(awk -v m="$measured" 'BEGIN { printf "%.2f s", m / 1000 }')" \
    "nominal $(awk -v m="$nominal" 'BEGIN { printf "%.2f s", m / 1000 }')" "$(ratio "$measured" "$nominal")"

echo "bench: ticks during a 2 GB install" >&2
ticks=$("$tools/divuvad-bench-install-ticks" 2048 "$release/divuvad02.mp3" 2>/dev/null | tail -n 1)
# install of N MB took T ms; latest tick before it B ms late, during it D ms late (K ticks)
before_late=$(sed -n 's/.*before it \([0-9.-]*\) ms late.*/\1/p' <<<"$ticks")
during_late=$(sed -n 's/.*during it \([0-9.-]*\) ms late.*/\1/p' <<<"$ticks")
install_ms=$(sed -n 's/.* took \([0-9]*\) ms.*/\1/p' <<<"$ticks")
row "Latest typewriter tick during a 2 GB install ($install_ms ms; aim ≤ 50 ms late)" "$during_late ms late" \
    "before the click, same window $before_late ms late" "-"

echo "bench: the download" >&2
# The release as the packer lays it out and archives it, from this build.
cmake --install "$build" --prefix "$work/download/divuvad02" >/dev/null
tar -C "$work/download" -cJf "$work/download/divuvad02.tar.xz" divuvad02
tar -C "$work/download" -czf "$work/download/divuvad02.tar.gz" divuvad02
mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
xz_bytes=$(stat -c %s "$work/download/divuvad02.tar.xz")
gz_bytes=$(stat -c %s "$work/download/divuvad02.tar.gz")
unpacked_bytes=$(du -sb "$work/download/divuvad02" | cut -f 1)
row "The Linux release as downloaded, \`.tar.xz\` (aim ≤ 15 MB; $(mb "$unpacked_bytes") MB unpacked)" \
    "$(mb "$xz_bytes") MB" "the same as \`.tar.gz\` $(mb "$gz_bytes") MB" "$(ratio "$xz_bytes" "$gz_bytes")"

# --- The preview --------------------------------------------------------------
while IFS= read -r line; do rows+=("$line"); done < <("$here/tools/bench/preview.sh" "$build")

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)), Debian $(cat /etc/debian_version):"
echo
echo "| Figure | Program | Anchor | Ratio |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
