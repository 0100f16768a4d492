# The Windows half of tools/pack-release: the same archive, music and build
# settings, cross-built for 64-bit Windows with Debian's MinGW-w64 and laid
# out as NAME-windows (the folder a downloader unpacks) and
# NAME-windows.zip. Sourced by tools/pack-release, whose `fail` it uses.

# What the Windows build needs beyond the Linux one.
windows_release_check() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null \
    || fail "MinGW-w64 is not installed (Debian's g++-mingw-w64-x86-64-posix; tools/setup.sh installs it)"
  command -v zip >/dev/null || fail "zip is not installed (tools/setup.sh installs it)"
  command -v woff2_decompress >/dev/null || fail "woff2_decompress is not installed (Debian's woff2; tools/setup.sh installs it)"
}

# windows_release SOURCE_DIR BUILD_DIR SETTINGS_CACHE ARCHIVE MUSIC STAGING NAME
# Leaves STAGING/NAME-windows and STAGING/NAME-windows.zip.
windows_release() {
  local source=$1 build=$2 settings=$3 archive=$4 music=$5 staging=$6 name=$7
  local folder="$staging/$name-windows"

  echo "pack-release: the Windows dependencies (built once per machine; the first time takes about 20 minutes)"
  local prefix
  prefix=$("$source/tools/windows/build-deps.sh" --prefix) || fail "the Windows dependencies could not be built"

  echo "pack-release: building the program for Windows"
  mkdir -p "$build"
  chmod 700 "$build"
  DIVUVAD_WINDOWS_PREFIX=$prefix cmake -S "$source" -B "$build" -G Ninja -C "$settings" \
      -DCMAKE_TOOLCHAIN_FILE="$source/tools/windows/toolchain.cmake" \
      -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release -DDIVUVAD_DEMO_RELEASE=OFF \
      "-DDIVUVAD_ARCHIVE=$archive" "-DDIVUVAD_MUSIC=$music" \
      >"$staging/windows-configure.log" 2>&1 \
    || { cat "$staging/windows-configure.log" >&2; fail "the Windows build could not be configured"; }
  DIVUVAD_WINDOWS_PREFIX=$prefix cmake --build "$build" --target release >"$staging/windows-build.log" 2>&1 \
    || { tail -n 30 "$staging/windows-build.log" >&2; fail "the Windows build failed"; }

  echo "pack-release: laying out $name-windows"
  cmake --install "$build" --prefix "$folder" >"$staging/windows-install.log" 2>&1 \
    || { cat "$staging/windows-install.log" >&2; fail "the Windows release could not be laid out"; }
  # Debugging symbols are of no use to a downloader, and double the size.
  find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} + \
    || fail "the Windows release's programs could not be stripped"
  chmod -R u=rwX,go=rX "$folder"
  (cd "$staging" && zip -q -r -9 -X "$name-windows.zip" "$name-windows") || fail "the Windows zip could not be written"
  chmod 644 "$staging/$name-windows.zip"
}
