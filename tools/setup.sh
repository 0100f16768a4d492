#!/usr/bin/env bash
# Installs everything that building, running and testing the program needs on
# Debian 12. Safe to run again: it installs only what is missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ "$(id -u)" -eq 0 ]; then
  as_root() { "$@"; }
else
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  as_root() { sudo "$@"; }
fi

apt_opts=(-y -q -o DPkg::Lock::Timeout=600)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-qpa-plugins qt6-wayland libgl-dev
  libjpeg62-turbo-dev
  libssl-dev icu-devtools
  libmpg123-dev libpulse-dev
  libunrar5 libunrar-dev rar unrar
  lame sox
  pulseaudio pulseaudio-utils
  xvfb xdotool x11-utils xclip imagemagick
  # A headless Wayland compositor, for the boxes on Wayland.
  weston
  fonts-dejavu-core
  dpkg-dev debootstrap
  mpg123
  # The bench's anchor for extraction beside unrar x, with its RAR codec.
  p7zip-full p7zip-rar
  # The Windows release: MinGW-w64, Wine to test it, and what building Qt,
  # libjpeg-turbo and the font for Windows takes.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine
  nasm woff2 zip unzip gstreamer1.0-plugins-base
  # The Windows sound library is built from the source of the SDL2 that
  # the machine has; Wine only recommends it.
  libsdl2-2.0-0
  # The test command keeps compiled objects between its builds and runs.
  ccache
)
# npm fetches the font below; a machine that already has Node.js keeps its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done

# rar and the UnRAR library live in Debian's non-free component; the
# library's source comes from there too.
non_free_uri() {
  local uri=http://deb.debian.org/debian
  local found
  found=$(grep -hoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null \
            | grep -v security | head -n 1 | tr -d ' ' || true)
  [ -n "$found" ] && uri=$found
  echo "$uri"
}

enable_non_free_source() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ \
       && apt-cache showsrc unrar-nonfree 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  echo "setup: enabling the source of Debian's non-free component"
  as_root tee /etc/apt/sources.list.d/divuvad-non-free-src.sources >/dev/null <<SRC
Types: deb-src
URIs: $(non_free_uri)
Suites: bookworm bookworm-updates
Components: non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get "${apt_opts[@]}" update
}

enable_non_free() {
  if apt-cache policy 2>/dev/null | grep -Eq 'c=non-free( |,|$)'; then
    return
  fi
  local uri
  uri=$(non_free_uri)
  echo "setup: enabling Debian's non-free component from $uri"
  as_root tee /etc/apt/sources.list.d/divuvad-non-free.sources >/dev/null <<SRC
Types: deb
URIs: $uri
Suites: bookworm bookworm-updates
Components: non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get "${apt_opts[@]}" update
}

# The Windows release builds Qt, libmpg123 and libjpeg-turbo from Debian's
# own source packages of the main component.
enable_main_source() {
  if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  echo "setup: enabling the source of Debian's main component"
  as_root tee /etc/apt/sources.list.d/divuvad-main-src.sources >/dev/null <<SRC
Types: deb-src
URIs: $(non_free_uri)
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get "${apt_opts[@]}" update
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get "${apt_opts[@]}" update
  enable_non_free
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install --no-install-recommends "${packages[@]}"
fi

# The labels are set in Impact; where the system lacks it the program ships
# Anton, an open font of the same build.
font_dir="$here/third_party/anton"
if [ ! -f "$font_dir/anton-latin-400-normal.woff2" ]; then
  mkdir -p "$font_dir"
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent @fontsource/anton@5 >/dev/null && tar xzf fontsource-anton-*.tgz)
  cp "$tmp/package/files/anton-latin-400-normal.woff2" "$tmp/package/LICENSE" "$font_dir/"
  rm -rf "$tmp"
fi
# The UnRAR library that a release ships is built from Debian's own source
# package, with Debian's patches applied; it is fetched, never committed.
unrar_dir="$here/third_party/unrar"
if [ ! -f "$unrar_dir/dll.cpp" ]; then
  enable_non_free_source
  tmp=$(mktemp -d)
  chmod 755 "$tmp"
  (cd "$tmp" && apt-get source -q unrar-nonfree >/dev/null 2>&1) \
    || (cd "$tmp" && as_root apt-get source -q unrar-nonfree >/dev/null)
  rm -rf "$unrar_dir"
  mkdir -p "$here/third_party"
  mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d -name 'unrar-nonfree-*' | head -n 1)" "$unrar_dir"
  rm -rf "$tmp"
fi
enable_main_source
echo "setup: done"
