# shellcheck shell=bash
# Sourced by tools/pack-release: the checks that refuse what would make a
# broken or leaky release, and the way the packer runs its long steps so
# that an interrupt stops them with everything they started. Each check
# ends the packer through `fail` with a message that names the cause; none
# of them changes anything on disk.

# A name that the release puts on disk: one file name that Linux and Windows
# both take as it is.
#   pack_check_name OPTION VALUE
pack_check_name() {
  local option=$1 value=$2 why='' LC_ALL=C
  case "$value" in
    '') why="it is empty" ;;
    -*) why="it begins with a -, which tar and other tools read as an option" ;;
    */* | *\\*) why="it holds a folder separator (/ or \\)" ;;
    .*) why="it begins with a dot, which hides it" ;;
    *[[:cntrl:]]*) why="it holds a control character (a TAB, a line break or another)" ;;
    *[:*?\"\<\>\|]*) why="it holds one of : * ? \" < > |, which Windows does not take in a file name" ;;
    *. | *' ') why="it ends in a dot or a space, which Windows drops" ;;
  esac
  if [ -z "$why" ]; then
    local base=${value%%.*}
    base=${base^^}
    case "$base" in
      CON | PRN | AUX | NUL | COM[0-9] | LPT[0-9]) why="$base is a device name on Windows" ;;
    esac
  fi
  [ -z "$why" ] && return 0
  local shown="'$value'"
  [[ $value == *[[:cntrl:]]* ]] && shown=$(printf '%q' "$value")
  fail "$option must be a plain file name: $shown is not one, as $why"
}

# The password from the first line of a file or of standard input, into
# `password`. A line written on Windows ends in CR LF; the CR is not part of
# it. rar reads the password as UTF-8 text of at most 127 characters.
#   pack_read_password FILE
pack_read_password() {
  local file=$1
  password=
  if [ "$file" = "-" ]; then
    if [ -t 0 ]; then
      read -r -s -p "Password of the archive: " password || true
      echo >&2
    else
      IFS= read -r password || true
    fi
  else
    [ -r "$file" ] || fail "cannot read the password file $file"
    IFS= read -r password <"$file" || true
  fi
  password=${password%$'\r'}
  [ -n "$password" ] || fail "the password is empty: rar needs one"
  printf '%s' "$password" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 \
    || fail "the password is not UTF-8 text, which rar needs"
  # Counted as rar counts, whatever the group's locale.
  local LC_ALL=C.UTF-8
  local length=${#password}
  [ "$length" -le 127 ] \
    || fail "the password has $length characters: rar takes at most 127 characters (Unicode code points, not bytes)"
}

# A CMake bracket argument that holds the value as it is, whatever it holds.
#   pack_bracket VALUE
pack_bracket() {
  local close=']=]' held
  while :; do
    held="$1$close"
    held=${held%%"$close"*}
    [ ${#held} -eq ${#1} ] && break
    close="]=${close:1}"
  done
  local open="[${close:1:${#close}-2}["
  printf '%s%s%s' "$open" "$1" "$close"
}

# Whether the real path $1 is $2 or lies below it.
pack_within() {
  case "$1/" in "$2"/*) return 0 ;; esac
  return 1
}

# The art folder must not hold the folders the packer writes into, nor lie
# in one of them: the archive would take in the packer's own files.
#   pack_check_folders ART OUT [BUILD]
pack_check_folders() {
  local art out build
  art=$(realpath -e -- "$1") || fail "the art folder $1 does not exist"
  out=$(realpath -m -- "$2")
  pack_within "$out" "$art" && fail "the output folder $2 lies in the art folder $1: the release would pack itself"
  pack_within "$art" "$out" && fail "the art folder $1 lies in the output folder $2: choose folders apart"
  if [ -n "${3:-}" ]; then
    build=$(realpath -m -- "$3")
    pack_within "$build" "$art" && fail "the build folder $3 lies in the art folder $1: the release would ship the build"
    pack_within "$art" "$build" && fail "the art folder $1 lies in the build folder $3: choose folders apart"
  fi
  return 0
}

# What the archive cannot carry or must not: links that lead out of the art
# folder or nowhere, link loops (rar would follow them without end), and
# files that are no files (FIFOs, sockets, devices). A link that stays in
# the folder is packed as what it names.
#   pack_check_art ART
pack_check_art() {
  local art link target real
  art=$(realpath -e -- "$1")
  while IFS= read -r -d '' link; do
    target=$(readlink -- "$link")
    real=$(realpath -e -- "$link" 2>/dev/null) \
      || fail "the art folder holds a link that leads nowhere: ${link#"$art"/} -> $target"
    pack_within "$real" "$art" \
      || fail "the art folder holds a link to what lies outside it: ${link#"$art"/} -> $target (that is $real); copy it into the folder or remove the link"
  done < <(find "$art" -type l -print0)

  # find follows the links as rar would, and stops at each loop.
  local loop
  loop=$(LC_ALL=C find -L "$art" -mindepth 1 2>&1 >/dev/null | grep -m 1 'loop detected' || true)
  if [ -n "$loop" ]; then
    local seen=${loop#*\'}
    seen=${seen%%\' is part of*}
    # The path find reports runs through links; the link itself lies in the
    # real folder of its parent.
    link=$(realpath -e -- "$(dirname -- "$seen")" 2>/dev/null)/$(basename -- "$seen")
    if [ -L "$link" ]; then
      fail "the art folder holds a link loop: ${link#"$art"/} -> $(readlink -- "$link") leads back to a folder that holds it"
    fi
    fail "the art folder holds a link loop: ${seen#"$art"/}"
  fi

  local special kind
  special=$(find -L "$art" \( -type p -o -type s -o -type b -o -type c \) -printf '%y %P\n' -quit)
  if [ -n "$special" ]; then
    case "${special%% *}" in p) kind="a FIFO" ;; s) kind="a socket" ;; *) kind="a device" ;; esac
    fail "the art folder holds ${special#* }, which is $kind and no file: an archive cannot carry it; remove it"
  fi
  return 0
}

# Every file's name, size and time, to tell afterwards which files changed
# while rar read them.
#   pack_snapshot ART FILE
pack_snapshot() {
  find -L "$1" -type f -printf '%P\t%s\t%T@\0' | LC_ALL=C sort -z >"$2"
}

# Fails naming the files that differ between two snapshots.
#   pack_check_unchanged BEFORE AFTER
pack_check_unchanged() {
  local entry names=()
  while IFS= read -r -d '' entry; do
    names+=("${entry%$'\t'*$'\t'*}")
  done < <(LC_ALL=C comm -z -13 "$1" "$2")
  [ ${#names[@]} -eq 0 ] || fail "files in the art folder changed while rar packed them, so the archive may hold them cut: ${names[*]}; pack again when nothing writes into the folder"
}

# A log of a step, for the group to read: without rar's prompts, which
# nobody answers, with the password masked wherever a tool echoes it, and
# ending in a line break so that the packer's own line starts on its own.
#   pack_show_log FILE
pack_show_log() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line//'Enter password (will not be echoed):'/}
    [ -n "${password:-}" ] && line=${line//"$password"/(the password)}
    [ -n "${line//[[:space:]]/}" ] && printf '%s\n' "$line"
  done <"$1" | sed -E 's/ *(\[[A-Z]\][A-Za-z]+(, )?)+ *$//' >&2
  return 0
}

# The processes that the packer started, and theirs, down the tree, read
# from /proc.
pack_descendants() {
  local stat pid rest p more=1
  local -A parent_of=() found=(["$$"]=1)
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}
    pid=${pid%/stat}
    read -r rest 2>/dev/null <"$stat" || continue
    rest=${rest##*) }
    rest=${rest#* }
    parent_of[$pid]=${rest%% *}
  done
  while [ "$more" -eq 1 ]; do
    more=0
    for p in "${!parent_of[@]}"; do
      if [ -z "${found[$p]:-}" ] && [ -n "${found[${parent_of[$p]}]:-}" ]; then
        found[$p]=1
        more=1
      fi
    done
  done
  for p in "${!found[@]}"; do
    [ "$p" = "$$" ] || echo "$p"
  done
}

# Whether a process has ended (gone, or a zombie that waits to be reaped).
pack_ended() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

# Stops everything the packer started: first frozen, so that none starts
# another or leaves orphans behind, then ended; what ignores SIGTERM gets
# SIGKILL after ten seconds.
pack_stop_children() {
  local pids=() found p _
  for _ in 1 2 3 4; do
    found=$(pack_descendants)
    [ -n "$found" ] || break
    for p in $found; do
      kill -STOP "$p" 2>/dev/null && pids+=("$p")
    done
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  kill -CONT "${pids[@]}" 2>/dev/null || true
  local alive
  for _ in $(seq 100); do
    alive=()
    for p in "${pids[@]}"; do
      pack_ended "$p" || alive+=("$p")
    done
    [ ${#alive[@]} -gt 0 ] || break
    sleep 0.1
  done
  [ ${#alive[@]} -eq 0 ] || kill -KILL "${alive[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}

# SIGINT, SIGTERM and SIGHUP: every step stops, the EXIT trap cleans up.
# The trap may run while a step's output goes to its log, so it writes to
# the packer's own standard error, kept aside here.
exec {pack_stderr}>&2
pack_interrupted() {
  trap '' INT TERM HUP
  echo "pack-release: interrupted" >&"$pack_stderr"
  pack_stop_children
  exit "$1"
}
trap 'pack_interrupted 130' INT
trap 'pack_interrupted 143' TERM
trap 'pack_interrupted 129' HUP

# Runs a long step in the background and waits for it: bash runs a trap
# only between commands, but at once while it waits.
#   pack_run COMMAND [ARGUMENTS...]
pack_run() {
  "$@" <&0 &
  local status=0
  wait "$!" || status=$?
  return "$status"
}
