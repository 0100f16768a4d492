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
                         exist yet), with a README.txt of the rules, and exit
USAGE
}

# Writes the default intro into the new folder $1.
intro_write_template() {
  local dir=$1
  [ -e "$dir" ] && fail "$dir exists already: the template goes into a new folder"
  mkdir -p "$dir" || fail "cannot make the folder $dir"
  local name
  for name in "${intro_files[@]}"; do
    cp "$here/assets/$name" "$dir/$name" || fail "cannot write $dir/$name"
  done
  cat >"$dir/README.txt" <<'README'
The intro of a release: what the program shows and types. Change any file,
or delete it to keep the default, then make the release with
    tools/pack-release --intro THIS_FOLDER ART_DIR MUSIC.mp3 OUT_DIR

text.txt        the announcement that the typewriter types, one row per line;
                UTF-8, 1 to 999 lines; an empty line is a blank row; every
                line must fit the row (273 px in the rows' font, the width
                of the longest default lines) and every character must be
                in the font; no tabs
background.jpg  the window's picture: a JPEG of exactly 450 x 475 pixels
                (the window shows 449 x 473 of it), colour or grey, not CMYK
about.txt       the About box's text: UTF-8, 1 to 12 lines of at most 60
                characters, no tabs
caption.txt     the caption of the box that says the art pack is unpacked:
                one line of 1 to 40 characters, no tabs
icon.png        the window's and the taskbar's icon: a square PNG of at
                least 32 x 32
install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp,
exit_hover.bmp  the buttons and their pictures under the mouse: BMPs of the
                same sizes as these (install 79 x 35, about 73 x 36,
                exit 50 x 33); the colour of the bottom-left pixel, pure
                magenta (255, 0, 255) in these, is see-through

The packer checks every file before it builds anything and names the file,
line and column of what it refuses.
README
  echo "pack-release: wrote the default intro to $dir"
}

# Copies the intro folder $1 into the packer's private folder, so that the
# files that are checked are the files that are built, and checks them with
# the program's own rules, in a build of the default intro. Sets intro_dir to
# the copy once it has passed.
intro_take() {
  local given=$1 copy="$work/intro"
  [ -d "$given" ] || fail "the intro folder $given does not exist"
  mkdir -p "$copy"
  # Every entry is copied, so that the check sees the names a group gave;
  # a folder inside is refused by the check, not copied.
  local entry
  for entry in "$given"/* "$given"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    if [ -f "$entry" ]; then
      cp "$entry" "$copy/" || fail "cannot read $entry"
    else
      mkdir -p "$copy/$(basename "$entry")"
    fi
  done
  echo "pack-release: checking the intro $given"
  tools_build divuvad-checkintro
  local fault
  fault=$("$tools_dir/tools/divuvad-checkintro" "$copy" 2>&1 >/dev/null) || fail "the intro is refused: $fault"
  # shellcheck disable=SC2034 # the packer's configure reads it
  intro_dir=$copy
}
