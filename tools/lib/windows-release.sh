# shellcheck shell=bash
# The Windows half of tools/pack-release: the same archive, music, build
# settings and intro, cross-built for 64-bit Windows with Debian's MinGW-w64
# and laid out as NAME-windows (the folder a downloader unpacks) and
# NAME-windows.zip. Sourced by tools/pack-release, whose fail, pack_run,
# pack_logged, pack_build and pack_step it uses.

# What the Windows build needs beyond the Linux one, and that neither of its
# results is in the output folder yet, unless the run replaces them.
windows_release_check() {
  local out_dir=$1 name=$2 replace=${3:-0} made
  command -v x86_64-w64-mingw32-g++-posix >/dev/null \
    || fail "MinGW-w64 is not installed (Debian's g++-mingw-w64-x86-64-posix; tools/setup.sh installs it)"
  command -v zip >/dev/null || fail "zip is not installed (tools/setup.sh installs it)"
  command -v woff2_decompress >/dev/null || fail "woff2_decompress is not installed (Debian's woff2; tools/setup.sh installs it)"
  for made in "$name-windows" "$name-windows.zip"; do
    [ "$replace" -eq 1 ] || [ ! -e "$out_dir/$made" ] || fail "$out_dir/$made exists already (--replace replaces the release)"
  done
  return 0
}

# Windows takes fewer names than Linux, and its install would stop at the
# first it does not take: each such name in the art folder, by its path.
#   windows_release_check_names CHECKER ART WORK
windows_release_check_names() {
  local checker=$1 art=$2 work=$3 names
  pack_run "$checker" "$art" >"$work/names.log" 2>&1 && return 0
  names=$(sed 's/^/  /' "$work/names.log")
  fail "the art folder holds names that Windows does not take; rename them:"$'\n'"$names"
}

# windows_release SOURCE_DIR BUILD_DIR WORK ARCHIVE MUSIC NAME
# Builds with WORK/settings.cmake, the Linux build's own settings, and
# leaves WORK/NAME-windows and WORK/NAME-windows.zip.
windows_release() {
  local source=$1 build=$2 work=$3 archive=$4 music=$5 name=$6
  local folder="$work/$name-windows" prefix

  echo "pack-release: the Windows dependencies (built once per machine, which takes minutes the first time)"
  # Into a file, not through $(...): bash holds a signal's trap until a
  # command substitution ends, and this build takes up to an hour.
  pack_run "$source/tools/windows/build-deps.sh" --prefix >"$work/windows-prefix" \
    || fail "the Windows dependencies could not be built"
  prefix=$(<"$work/windows-prefix")
  export DIVUVAD_WINDOWS_PREFIX=$prefix

  echo "pack-release: building the program for Windows"
  mkdir -p "$build"
  chmod 700 "$build"
  # A kept build remembers where it found Qt; once the dependencies are
  # built anew under another key, it configures afresh from them.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "Qt6Core_DIR:PATH=$prefix/lib/cmake/Qt6Core" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  # A setting the run was not given goes back to the default, as in the
  # Linux build; the settings file sets the others.
  pack_logged "$work/windows-configure.log" "the Windows build could not be configured" \
    cmake -U ArchiveFileName -U TargetFolderName -U MusicFileName -U ArchivePassword \
      -S "$source" -B "$build" -G Ninja -C "$work/settings.cmake" \
      -DCMAKE_TOOLCHAIN_FILE="$source/tools/windows/toolchain.cmake" \
      -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release -DDIVUVAD_DEMO_RELEASE=OFF \
      "-DDIVUVAD_ARCHIVE=$archive" "-DDIVUVAD_MUSIC=$music"
  pack_build "building the program for Windows" "$work/windows-build.log" "the Windows build failed" "$build" release

  echo "pack-release: laying out $name-windows"
  pack_logged "$work/windows-install.log" "the Windows release could not be laid out" \
    cmake --install "$build" --prefix "$folder"
  # Debugging symbols are of no use to a downloader, and double the size.
  find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} + \
    || fail "the Windows release's programs could not be stripped"
  chmod -R u=rwX,go=rX "$folder"
  # In the packer's own shell, not a subshell, whose trap would wait for zip.
  local back=$PWD
  cd "$work" || fail "cannot enter the private folder $work"
  pack_step "writing $name-windows.zip" plain "$work/windows-zip.log" zip -q -r -9 -X "$name-windows.zip" "$name-windows" \
    || fail "the Windows zip could not be written"
  cd "$back" || fail "cannot go back to the folder $back"
  chmod 644 "$work/$name-windows.zip"
}

# windows_release_place WORK STAGING OUT_DIR NAME
# After the Linux release took its names: the Windows folder and zip take
# theirs, or all four go again.
windows_release_place() {
  local work=$1 staging=$2 out_dir=$3 name=$4
  mv "$work/$name-windows" "$work/$name-windows.zip" "$staging/"
  if ! mv -T "$staging/$name-windows" "$out_dir/$name-windows" 2>/dev/null; then
    rm -rf "${out_dir:?}/$name" "${out_dir:?}/$name.tar.xz" "${out_dir:?}/$name.password"
    fail "$out_dir/$name-windows appeared while the release was made"
  fi
  if ! ln -T "$staging/$name-windows.zip" "$out_dir/$name-windows.zip" 2>/dev/null; then
    rm -rf "${out_dir:?}/$name" "${out_dir:?}/$name.tar.xz" "${out_dir:?}/$name.password" "${out_dir:?}/$name-windows"
    fail "$out_dir/$name-windows.zip appeared while the release was made"
  fi
  echo "pack-release: made $out_dir/$name-windows and $out_dir/$name-windows.zip"
}
