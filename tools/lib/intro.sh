# shellcheck shell=bash
# shellcheck disable=SC2154 # here, work and tools_dir are the packer's
# The release packer's intro: a group's own announcement, pictures and texts,
# given as a folder of files (--intro), and the default intro written out as
# such a folder to start from (--intro-template). Sourced by tools/pack-release,
# which sets $here (the source tree) and defines fail and tools_build.

intro_files=(text.txt background.jpg about.txt caption.txt icon.png
  install.bmp install_hover.bmp about.bmp about_hover.bmp exit.bmp exit_hover.bmp)

intro_usage() {
  cat <<'USAGE'
  --intro DIR            the release's own intro: DIR may hold text.txt,
                         background.jpg, about.txt, caption.txt, icon.png and
                         the six button pictures (install.bmp,
                         install_hover.bmp, about.bmp, about_hover.bmp,
                         exit.bmp, exit_hover.bmp); a file it lacks keeps the
                         default. A bad file is refused before anything is
                         built, with what to change
  --intro-template DIR   write the default intro into DIR (which must not
                         exist yet), with a README.txt of the rules and
                         layout.png, where the rows and buttons lie, and exit
  --preview --intro DIR [MUSIC.mp3]
                         show the release's window from the intro folder DIR,
                         anew at every saved change, with MUSIC if given;
                         nothing is packed or built for a release
USAGE
}

# Writes the default intro into the new folder $1.
intro_write_template() {
  local dir=$1
  [ -e "$dir" ] && fail "$dir exists already: the template goes into a new folder"
  mkdir -p "$dir" || fail "cannot make the folder $dir"
  local name
  for name in "${intro_files[@]}" layout.png; do
    cp "$here/assets/$name" "$dir/$name" || fail "cannot write $dir/$name"
  done
  cat >"$dir/README.txt" <<'README'
The intro of a release: what the program shows and types. Change any file,
or delete it to keep the default, then make the release with
    tools/pack-release --intro THIS_FOLDER ART_DIR MUSIC.mp3 OUT_DIR
To see it as the release shows it while you change it, keep a preview open:
    tools/pack-release --preview --intro THIS_FOLDER [MUSIC.mp3]
Every saved file shows within a second; a file that is refused is shown
with what is wrong until it is mended. Down and Up step a line, Home goes to
the start of the text, G outlines the rows, the buttons and the close spot.

Where it lies (layout.png shows it on the default picture): the text is
BLACK, in seven rows from x 176 to x 448, the window's right edge (273 px
wide); row 1 stands at y 240, each further row 20 px lower, each 25 px high,
so the rows cover y 240 to 384. Keep the picture light there: a row whose
picture is too dark for black text (a WCAG contrast under 3:1) is warned
about, not refused. The buttons stand at install x 192-272, y 400-440,
about x 296-368, y 400-440, exit x 384-432, y 400-432; a press at the close
spot (x 321-379, y 194-212, on the logo's last letter) closes the window.
The window shows x 0-448 and y 0-472 of the picture.

text.txt        the announcement that the typewriter types, one row per line;
                UTF-8, 1 to 999 lines; an empty line is a blank row; every
                line must fit the row (273 px in the rows' font, the width
                of the longest default lines) and every character must be
                in the font; no tabs; at most 1 MiB
background.jpg  the window's picture: a JPEG of exactly 450 x 475 pixels
                as stored (the window shows 449 x 473 of it), colour or
                grey, not CMYK, not turned by its EXIF orientation, whole,
                at most 8 MiB; its metadata (EXIF, XMP, comments) is dropped
about.txt       the About box's text: UTF-8, 1 to 12 lines of at most 60
                characters, no tabs; a character that DejaVu Sans lacks is
                warned about, since the box may show it as an empty box
caption.txt     the caption of the box that says the art pack is unpacked:
                one line of 1 to 40 characters, no tabs; warned about as
                about.txt is
icon.png        the window's and the taskbar's icon: a square PNG of
                32 x 32 to 1024 x 1024
install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp,
exit_hover.bmp  the buttons and their pictures under the mouse: BMPs of the
                same sizes as these (install 79 x 35, about 73 x 36,
                exit 50 x 33); the colour of the bottom-left pixel, pure
                magenta (255, 0, 255) in these, is see-through; each
                must decode whole, at most 1 MiB

Every file must be a file itself: links, FIFOs and devices are refused.

The packer checks every file before it builds anything and names the file,
line and column of what it refuses.
README
  echo "pack-release: wrote the default intro to $dir"
}

# Shows the intro folder of --intro (given before --preview as $1, or among
# the arguments after it) in the preview, with the music file if one is
# given; builds the preview once into a kept folder of the user's cache.
# It does not return.
intro_preview() {
  local given=$1 tunes=() arg
  shift
  while [ $# -gt 0 ]; do
    arg=$1
    case "$arg" in
      --intro) given=${2:?--intro needs a value}; shift 2 ;;
      -*) fail "--preview takes --intro DIR and a music file, not $arg (see --help)" ;;
      *) tunes+=("$arg"); shift ;;
    esac
  done
  [ -n "$given" ] || fail "--preview needs --intro DIR (see --help)"
  [ "${#tunes[@]}" -le 1 ] || fail "--preview takes at most one music file (see --help)"
  [ -d "$given" ] || fail "the intro folder $given does not exist"
  [ "${#tunes[@]}" -eq 0 ] || [ -f "${tunes[0]}" ] || fail "the music file ${tunes[0]} does not exist"
  command -v cmake >/dev/null || fail "cmake is not installed (tools/setup.sh installs it)"
  # One build per source tree, as the packer keeps its builds: a build
  # folder of CMake's serves the tree it was made from only.
  local build lock
  build=${XDG_CACHE_HOME:-$HOME/.cache}/divuvad/preview-build/$(printf '%s' "$here" | sha256sum | cut -c1-12)
  mkdir -p "$build" || fail "cannot make the folder $build"
  chmod 700 "$build"
  # One build at a time in the folder; the preview itself does not hold it.
  exec {lock}<"$build"
  flock "$lock"
  echo "pack-release: building the preview in $build (the first time takes a few minutes)"
  pack_step "configuring the preview" plain "$build/configure.log" \
    cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
    -DDIVUVAD_INTRO_DIR= -DDIVUVAD_ARCHIVE= -DDIVUVAD_MUSIC= \
    || { tail -n 30 "$build/configure.log" >&2; fail "the preview could not be configured"; }
  pack_step "building the preview" ninja "$build/build.log" cmake --build "$build" --target divuvad-preview \
    || { tail -n 30 "$build/build.log" >&2; fail "the preview could not be built"; }
  exec {lock}<&-
  exec "$build/tools/preview/divuvad-preview" "$given" "${tunes[@]}"
}

# Checks the intro folder $1 with the program's own rules, in a build of the
# default intro, then copies it into the packer's private folder and checks
# the copy, so that the files that are checked are the files that are built.
# The first check refuses links, FIFOs, devices and files beyond the size
# limits before anything reads them; the copy follows no link. Sets
# intro_dir to the copy once it has passed.
intro_take() {
  local given=$1 copy="$work/intro"
  [ -d "$given" ] || fail "the intro folder $given does not exist"
  echo "pack-release: checking the intro $given"
  tools_build divuvad-checkintro divuvad-dropmetadata
  local fault
  fault=$("$tools_dir/tools/divuvad-checkintro" "$given" 2>&1 >/dev/null) || fail "the intro is refused: $fault"
  mkdir -p "$copy"
  # Every entry is copied, so that the second check sees the names a group
  # gave; a link (made since the first check) is copied as the link it is,
  # and anything but a file becomes a folder, for the check to refuse.
  local entry
  for entry in "$given"/* "$given"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    if [ -L "$entry" ] || [ -f "$entry" ]; then
      cp -P -- "$entry" "$copy/" || fail "cannot read $entry"
    else
      mkdir -p "$copy/$(basename "$entry")"
    fi
  done
  fault=$("$tools_dir/tools/divuvad-checkintro" "$copy" 2>&1 >/dev/null) || fail "the intro is refused: $fault"
  # What passes may still warn, one line each.
  local warning
  while IFS= read -r warning; do
    [ -n "$warning" ] && echo "pack-release: $warning"
  done <<<"$fault"
  # The background's metadata does not ship: the build of a Windows release
  # has no tool of its own to drop it.
  if [ -f "$copy/background.jpg" ]; then
    "$tools_dir/tools/divuvad-dropmetadata" "$copy/background.jpg" "$copy/background.jpg" \
      || fail "cannot drop the metadata of the intro's background.jpg"
  fi
  # shellcheck disable=SC2034 # the packer's configure reads it
  intro_dir=$copy
}
