#!/usr/bin/env bash
# Builds what the Windows release is linked with and ships: shared Qt 6.4.2
# (qtbase), libmpg123, libjpeg-turbo and SDL2's sound, all from Debian's
# own source packages with our patches, cross-compiled with Debian's
# MinGW-w64. The result lives in a cache outside the work tree, keyed by the
# source versions, the options and our patches, so a machine builds it once;
# a later run finds it and returns at once.
#
#   tools/windows/build-deps.sh [-j N] [--prefix]
#
# --prefix prints the folder that holds the result (building it first where
# it is missing); progress always goes to standard error.
# The steps are functions that run through step(), which shellcheck does
# not follow.
# shellcheck disable=SC2317
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cores=$(nproc)
jobs=$(( cores > 10 ? 10 : cores ))
print_prefix=0

usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) print_prefix=1 ;;
    -j) jobs=$2; shift ;;
    -j*) jobs=${1#-j} ;;
    -h|--help) usage; exit 0 ;;
    *) echo "build-deps: unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

say() { echo "windows deps: $*" >&2; }
die() { say "$*"; exit 1; }

toolchain=$here/tools/windows/mingw-w64.cmake
patch_dir=$here/tools/windows/patches
mingw=x86_64-w64-mingw32

# The sources are the versions of Debian's packages that the machine has
# installed, so the host tools of Qt match the Qt that is cross-built.
source_of() {
  dpkg-query -W -f='${source:Package}=${source:Version}' "$1" 2>/dev/null \
    || die "$1 is not installed: run tools/setup.sh"
}
qtbase_src=$(source_of qt6-base-dev)
mpg123_src=$(source_of libmpg123-dev)
jpeg_src=$(source_of libjpeg62-turbo-dev)
sdl_src=$(source_of libsdl2-2.0-0)
compiler=$(source_of g++-mingw-w64-x86-64-posix)/$(source_of mingw-w64-x86-64-dev)

qtbase_opts=(-xplatform win32-g++ -qt-host-path /usr -release -shared
  -nomake tests -nomake examples -no-opengl -no-dbus -no-openssl -no-zstd -no-icu
  -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-xml
  -no-feature-vulkan
  # Debian's source drops the bundled tablet header that the Windows plugin
  # includes, and MinGW has none.
  -no-feature-tabletevent
  # Nothing of ours talks to a network, and Qt's DLLs are most of the
  # download: built for size, they shrink by about a fifth.
  -no-feature-network -optimize-size
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion)
mpg123_opts=(--enable-shared --disable-static --enable-network=no --with-audio=dummy --enable-modules=no)
jpeg_opts=(-DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm)
# SDL2 for the sound, through WASAPI (and winmm, which SDL always builds on
# Windows, where WASAPI fails); nothing of its input or rendering. Its
# Windows video stays: SDL's table of its own functions names it, and the
# DLL does not link without it.
sdl_opts=(-DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  -DSDL_AUDIO=ON -DSDL_WASAPI=ON -DSDL_DIRECTX=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF
  -DSDL_VIDEO=ON -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_D3D=OFF
  # The DLL goes out without its symbols, which only a debugger reads.
  -DCMAKE_SHARED_LINKER_FLAGS=-s)

# Two layers, each with a key of its own: Qt, which takes most of the time,
# and the libraries built on it. A change to the libraries alone starts from
# a copy of the Qt layer and does not build Qt again.
qt_key=$( {
  echo "$qtbase_src $compiler"
  echo "${qtbase_opts[*]}"
  sha256sum "$toolchain" | cut -d' ' -f1
  (cd "$patch_dir" && find . -path './qtbase/*' -type f -name '*.patch' | LC_ALL=C sort | xargs -r sha256sum)
} | sha256sum | cut -c1-16)
key=$( {
  echo "qt-$qt_key $mpg123_src $jpeg_src $sdl_src"
  echo "${mpg123_opts[*]}"; echo "${jpeg_opts[*]}"; echo "${sdl_opts[*]}"
  (cd "$patch_dir" && find . -type f -name '*.patch' ! -path './qtbase/*' | LC_ALL=C sort | xargs -r sha256sum)
} | sha256sum | cut -c1-16)

cache=${XDG_CACHE_HOME:-$HOME/.cache}/divuvad/windows
qt_root=$cache/qt-$qt_key
root=$cache/$key
prefix=$root/prefix

finish() { [ $print_prefix -eq 1 ] && echo "$prefix"; exit 0; }
[ -f "$root/READY" ] && finish

mkdir -p "$cache"
# Two runs at once (a packer beside a test) build once: the second waits.
# The waiting run says every two seconds which run it waits for (its pid,
# what it builds, since when), as that run wrote it beside the lock.
exec 9>"$cache/lock"
waited=$SECONDS
until flock -n 9; do
  say "waiting for another run ($(cat "$cache/lock.holder" 2>/dev/null || echo "it has not said what it builds")), $((SECONDS - waited)) s so far"
  flock -w 2 9 && break
done
echo "pid $$, building the Windows dependencies into $root, since $(date '+%Y-%m-%d %H:%M:%S')" >"$cache/lock.holder"
[ -f "$root/READY" ] && finish

# Qt's toolchain file for programs names the one it was built with: a copy
# in the Qt layer outlives the work tree.
mkdir -p "$qt_root" "$root"
[ -f "$qt_root/READY" ] || cp "$toolchain" "$qt_root/mingw-w64.cmake"
toolchain=$qt_root/mingw-w64.cmake

say "building into $root (key from $qtbase_src $mpg123_src $jpeg_src $sdl_src, options and patches)"
if [ -f "$qt_root/READY" ]; then
  say "Qt is in the cache already ($qt_root); the libraries take about 3 minutes"
else
  # The estimate is the last build's own record, where one is in the cache.
  last=$(cat "$cache"/*/READY 2>/dev/null | sed -n 's/^built in \([0-9]*\) s.*/\1/p' | tail -n 1 || true)
  say "this is done once per machine, at -j$jobs; ${last:+the last build here took $last s, }225 s at -j12 on 15 idle cores, many times that under load"
fi
mkdir -p "$root/src" "$root/build" "$root/stamps" "$prefix" "$qt_root/stamps"
started=$SECONDS

# Each step leaves a stamp, so a run that was stopped goes on where it was.
step() {
  local name=$1; shift
  if [ -f "$root/stamps/$name" ]; then
    say "step $name: done before"
    return
  fi
  local t0=$SECONDS
  say "step $name: started"
  "$@"
  touch "$root/stamps/$name"
  say "step $name: done in $((SECONDS - t0)) s"
}

# Debian's source package, unpacked with Debian's patches, into src/NAME.
fetch() {
  local name=$1 wanted=$2 pkg=${2%%=*} ver=${2#*=}
  local dir=$root/src/$name dl=$root/src/$name.download
  rm -rf "$dir" "$dl"; mkdir -p "$dl"
  # Download only: mpg123's archive lacks the signature file that a full
  # "apt-get source" insists on, while the files themselves are there.
  (cd "$dl" && apt-get source -q --download-only "$wanted" >&2) \
    || ls "$dl"/*.dsc >/dev/null 2>&1 || die "could not fetch the source of $wanted"
  local upstream=${ver#*:}; upstream=${upstream%-*}
  if ! (cd "$dl" && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null 2>&1); then
    # By hand, as dpkg-source would: the upstream tarball, Debian's folder,
    # then Debian's patches in their order.
    rm -rf "$dl/unpacked"; mkdir -p "$dl/unpacked"
    local orig debian
    orig=$(find "$dl" -maxdepth 1 -name "${pkg}_${upstream}.orig.tar.*" ! -name '*.asc' | LC_ALL=C sort | head -n 1)
    debian=$(find "$dl" -maxdepth 1 -name "${pkg}_*.debian.tar.*" | LC_ALL=C sort | head -n 1)
    tar -xf "$orig" -C "$dl/unpacked" --strip-components=1
    tar -xf "$debian" -C "$dl/unpacked"
    if [ -f "$dl/unpacked/debian/patches/series" ]; then
      grep -vE '^\s*(#|$)' "$dl/unpacked/debian/patches/series" | while read -r p _; do
        patch -s -p1 -d "$dl/unpacked" -i "debian/patches/$p" >&2
      done
    fi
  fi
  mv "$dl/unpacked" "$dir"
  rm -rf "$dl"
  # Ours, after Debian's, in order.
  if [ -d "$patch_dir/$name" ]; then
    local p
    for p in $(find "$patch_dir/$name" -name '*.patch' | LC_ALL=C sort); do
      say "  applying $(basename "$p")"
      patch -s -p1 -d "$dir" -i "$p" >&2
    done
  fi
}

# A library that builds with CMake, from Debian's source package SOURCE,
# with OPTIONS.
#   cmake_library NAME SOURCE [OPTIONS...]
cmake_library() {
  local name=$1 wanted=$2
  shift 2
  fetch "$name" "$wanted"
  local b=$root/build/$name
  rm -rf "$b"
  cmake -S "$root/src/$name" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >&2
  build_and_install "$b"
}

sdl2() { cmake_library sdl2 "$sdl_src" "${sdl_opts[@]}"; }

# Ninja's own [n/m] lines are the progress of the long steps.
build_and_install() {
  cmake --build "$1" --parallel "$jobs" >&2
  cmake --install "$1" >&2
}

# Qt builds into a layer of its own; each library layer starts from a copy
# of it, with the copied files naming their new place.
qtbase() {
  if [ ! -f "$qt_root/READY" ]; then
    fetch qtbase "$qtbase_src"
    local b=$root/build/qtbase
    rm -rf "$b" "$qt_root/prefix"; mkdir -p "$b"
    (cd "$b" && "$root/src/qtbase/configure" -prefix "$qt_root/prefix" "${qtbase_opts[@]}" \
       -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2)
    build_and_install "$b"
    rm -rf "$b" "$root/src/qtbase"
    echo "built on $(date -u +%FT%TZ)" > "$qt_root/READY"
  fi
  rm -rf "$prefix"
  cp -a "$qt_root/prefix" "$prefix"
  grep -rlIF "$qt_root/prefix" "$prefix" | while IFS= read -r f; do
    sed -i "s|$qt_root/prefix|$prefix|g" "$f"
  done || true
}

mpg123() {
  fetch mpg123 "$mpg123_src"
  local b=$root/build/mpg123
  rm -rf "$b"; mkdir -p "$b"
  (cd "$b" && "$root/src/mpg123/configure" --host="$mingw" --prefix="$prefix" \
     "${mpg123_opts[@]}" CC="$mingw-gcc-posix" >&2 \
   && make -j"$jobs" >&2 && make install >&2)
}

libjpeg() { cmake_library libjpeg "$jpeg_src" "${jpeg_opts[@]}"; }

step qtbase qtbase
step mpg123 mpg123
step libjpeg libjpeg
step sdl2 sdl2

# The build trees are over a gigabyte and never needed again.
rm -rf "$root/build" "$root/src"
echo "built in $((SECONDS - started)) s at -j$jobs on $(date -u +%FT%TZ)" > "$root/READY"
say "done in $((SECONDS - started)) s; the prefix is $prefix"
finish
