#!/usr/bin/env bash
# Measures how long the release packer takes to pack a group's release
# again after one line of its text changed, beside its anchor: the same
# pack with --no-cache, which builds everything afresh as every pack did
# before the build was kept. Also the answer to a refused intro, the same
# repack on two cores, a Windows repack (when the Windows dependencies are
# built) and the .tar.xz choices on the release folder, each against
# today's single-threaded xz -6. Prints one line per figure.
#
#   tools/bench/repack.sh [ART_MB]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
art_mb=${1:-53}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A cache of the bench's own, so that the first pack is cold; the Windows
# dependencies are the machine's, which take minutes to build.
real_cache=${XDG_CACHE_HOME:-$HOME/.cache}
export XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CACHE_HOME/divuvad"
[ ! -d "$real_cache/divuvad/windows" ] || ln -s "$real_cache/divuvad/windows" "$XDG_CACHE_HOME/divuvad/windows"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-6}
pack=("$here/tools/pack-release")

# A group's release: art in sub-folders that does not compress, a text of
# 20 lines with letters beyond ASCII, a 30 s tune.
art=$work/art/frost02
mkdir -p "$art/hires" "$art/lores" "$work/intro"
for i in 1 2 3 4 5; do
  head -c $((art_mb * 1000000 / 10)) /dev/urandom >"$art/hires/plate$i.bin"
  head -c $((art_mb * 1000000 / 10)) /dev/urandom >"$art/lores/plate$i.bin"
done
for i in $(seq -w 1 20); do echo "FROST $i ÉTÉ ÜBER ß"; done >"$work/intro/text.txt"
sox -n -r 44100 -c 2 "$work/tune.wav" synth 30 sine 440 vol 0.3
lame --quiet -b 160 "$work/tune.wav" "$work/tune.mp3"
head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/pw"

seconds() { # COMMAND...: runs it quietly, prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; return 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
ratio() { echo "scale=3; $1 / $2" | bc; }
change_line() { sed -i "3s/.*/FROST 03 CHANGED $1/" "$work/intro/text.txt"; }
out() { echo "$work/out/$1"; }

args=(--password-file "$work/pw" --intro "$work/intro" "$art" "$work/tune.mp3")
cold=$(seconds "${pack[@]}" "${args[@]}" "$(out first)")
change_line a
fresh=$(seconds "${pack[@]}" --no-cache "${args[@]}" "$(out fresh)")
change_line b
warm=$(seconds "${pack[@]}" "${args[@]}" "$(out warm)")
grep -q "its archive is used again" "$work/last.log" || echo "note: the warm repack packed the art again"
change_line c
two=$(seconds taskset -c 0,1 env CMAKE_BUILD_PARALLEL_LEVEL=2 "${pack[@]}" "${args[@]}" "$(out two)")
sed -i '5s/.*/A LINE FAR TOO WIDE FOR ANY ROW OF THE WINDOW AT ALL/' "$work/intro/text.txt"
refused=$( { date +%s.%N; "${pack[@]}" "${args[@]}" "$(out refused)" >/dev/null 2>&1 || true; date +%s.%N; } | paste -sd' ' | awk '{print $2 - $1}')
sed -i '5s/.*/FROST 05/' "$work/intro/text.txt"

echo "art: $art_mb MB in 10 files; $(nproc) cores; $(date -u +%F)"
echo "first pack, cold cache: $cold s"
echo "repack, one line changed, --no-cache (anchor): $fresh s"
echo "repack, one line changed, kept build: $warm s (ratio $(ratio "$warm" "$fresh"))"
echo "repack, one line changed, kept build, 2 cores: $two s (ratio $(ratio "$two" "$fresh"))"
echo "intro refused, kept tools: $refused s"

if [ -L "$XDG_CACHE_HOME/divuvad/windows" ] && prefix=$("$here/tools/windows/build-deps.sh" --prefix 2>/dev/null) \
  && [ -d "$prefix" ]; then
  change_line d
  wfirst=$(seconds "${pack[@]}" --windows "${args[@]}" "$(out wfirst)")
  change_line e
  wwarm=$(seconds "${pack[@]}" --windows "${args[@]}" "$(out wwarm)")
  echo "Linux and Windows release, first with this build: $wfirst s"
  echo "Linux and Windows release, one line changed, kept build: $wwarm s (ratio to the first $(ratio "$wwarm" "$wfirst"))"
fi

# The .tar.xz of the warm release folder, as the packer wrote it before
# (xz -6 on one thread) and the choices beside it.
folder=$(out warm)/frost02
today_size=
today_time=
for choice in "-6 -T1" "-6 -T6" "-6 -T6 --block-size=16MiB" "-6 -T6 --block-size=8MiB" "-3 -T6" "-0 -T6"; do
  t=$(seconds env XZ_OPT="$choice" tar -C "${folder%/*}" -cJf "$work/choice.tar.xz" frost02)
  size=$(stat -c %s "$work/choice.tar.xz")
  [ -n "$today_size" ] || { today_size=$size; today_time=$t; }
  echo "xz $choice: $size bytes ($(ratio "$size" "$today_size") of today's), $t s ($(ratio "$t" "$today_time") of today's)"
done
