# shellcheck shell=bash
# shellcheck disable=SC2154 # here, work, tools_dir and cache_root are the packer's
# The release packer's intro: a group's own announcement, pictures and texts,
# given as a folder of files (--intro), and the default intro written out as
# such a folder to start from (--intro-template). Sourced by tools/pack-release,
# which sets $here (the source tree) and defines fail and tools_build.

# The files of an intro, as the program's rules compile them.
mapfile -t intro_files < <(sed -n 's/^"\([^"]*\)",$/\1/p' "$here/intro/IntroFileNames.inc")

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

# Writes the default intro into the new folder $1, with the rules for people
# (README.txt, which divuvad-checkintro writes from the rules: the target
# template-readme) and the picture of the layout.
intro_write_template() {
  local dir=$1
  [ -e "$dir" ] && fail "$dir exists already: the template goes into a new folder"
  mkdir -p "$dir" || fail "cannot make the folder $dir"
  local name
  for name in "${intro_files[@]}" README.txt layout.png; do
    cp "$here/assets/$name" "$dir/$name" || fail "cannot write $dir/$name"
  done
  echo "pack-release: wrote the default intro to $dir"
}

# Shows the intro folder of --intro (given before --preview as $1, or among
# the arguments after it) in the preview, with the music file if one is
# given; builds the preview among the packer's tools, in their kept folder
# of the user's cache.
# It does not return.
intro_preview() {
  local given=$1 tunes=() arg
  shift
  while [ $# -gt 0 ]; do
    arg=$1
    case "$arg" in
      --intro) [ $# -ge 2 ] || wrong "--intro needs a value"; given=$2; shift 2 ;;
      -*) fail "--preview takes --intro DIR and a music file, not $arg (see --help)" ;;
      *) tunes+=("$arg"); shift ;;
    esac
  done
  [ -n "$given" ] || fail "--preview needs --intro DIR (see --help)"
  [ "${#tunes[@]}" -le 1 ] || fail "--preview takes at most one music file (see --help)"
  [ -d "$given" ] || fail "the intro folder $given does not exist"
  [ "${#tunes[@]}" -eq 0 ] || [ -f "${tunes[0]}" ] || fail "the music file ${tunes[0]} does not exist"
  command -v cmake >/dev/null || fail "cmake is not installed (tools/setup.sh installs it)"
  # The preview is one of the packer's tools: built in their tree, with the
  # same configure, so that the parts it shares with the checkers are built
  # once. Its logs go to a folder of this run, which goes before the preview
  # takes the process over.
  tools_dir=$cache_root/tools
  mkdir -p "$tools_dir" || fail "cannot make the build cache $cache_root"
  chmod 700 "${cache_root%/*}" "$cache_root" "$tools_dir"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  exec {tools_lock}<"$tools_dir"
  # shellcheck disable=SC2034 # tools_build reads it
  tools_locked=0
  [ -f "$tools_dir/tools/preview/divuvad-preview" ] \
    || echo "pack-release: building the preview in $tools_dir (the first time takes a few minutes)"
  tools_build divuvad-preview
  # The preview itself does not hold the tools' lock.
  exec {tools_lock}<&-
  rm -rf "$work"
  trap - EXIT
  exec "$tools_dir/tools/preview/divuvad-preview" "$given" "${tunes[@]}"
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
  tools_build divuvad-checkintro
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
  # The background's metadata is dropped by the build, for Linux and
  # Windows alike (cmake/Intro.cmake).
  # shellcheck disable=SC2034 # the packer's configure reads it
  intro_dir=$copy
}
