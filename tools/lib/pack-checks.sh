# shellcheck shell=bash
# Sourced by tools/pack-release: the checks that refuse what would make a
# broken or leaky release, and the way the packer runs its long steps so
# that an interrupt stops them with everything they started. The checks of
# names, the password and the art folder are the packer's own program
# (tools/packer, divuvad-checkart), built before anything else; each check
# ends the packer through `fail` with a message that names the cause, and
# none of them changes anything on disk.

# The packer's own programs: its checks and its steps' runner, built from
# SOURCE/tools/packer into DIR and kept there, with the logs in LOGS. They
# link the standard library alone, so a first build takes seconds; runs
# that share DIR build there one at a time. Until the runner is built, a
# step gets a process group of its own from the shell.
#   pack_programs_build SOURCE DIR LOGS     sets pack_checker and pack_runner
pack_programs_build() {
  local source=$1 dir=$2 logs=$3 lock
  mkdir -p "$dir" || fail "cannot make the folder $dir for the packer's own programs"
  exec {lock}<"$dir"
  pack_lock_wait "$lock" "$dir" "building the packer's checks"
  if [ ! -f "$dir/build.ninja" ]; then
    pack_configure "configuring the packer's checks" "$logs/checks-configure.log" \
      "the packer's checks could not be configured" "$dir" -S "$source/tools/packer" -DCMAKE_BUILD_TYPE=Release
    pack_build "building the packer's checks" "$logs/checks-build.log" "the packer's checks could not be built" "$dir"
  else
    # Built before: brought up to date without a word, which takes a moment.
    pack_logged "$logs/checks-build.log" "the packer's checks could not be built" cmake --build "$dir"
  fi
  exec {lock}<&-
  pack_checker=$dir/divuvad-checkart
  pack_runner=$dir/divuvad-runstep
}

# Names that the release puts on disk: each one file name that Linux and
# Windows both take as it is.
#   pack_check_names OPTION VALUE [OPTION VALUE...]
pack_check_names() {
  local why
  why=$(pack_name_refusal "$@") || fail "$why"
}

# Prints the refusal of the first of the names that is not one, and fails
# then.
#   pack_name_refusal OPTION VALUE [OPTION VALUE...]
pack_name_refusal() {
  "$pack_checker" names "$@" 2>&1
}

# The password from the first line of a file or of standard input, into
# `password`: the checker reads it from the file, or from standard input
# (what is typed on a terminal reaches it through a pipe), checks that rar
# takes it and hands it back through a pipe, so that it stands on no
# command line.
#   pack_read_password FILE LOGS
pack_read_password() {
  local file=$1 why=$2/password.why typed
  if [ "$file" = "-" ] && [ -t 0 ]; then
    read -r -s -p "Password of the archive: " typed || true
    echo >&2
    password=$("$pack_checker" password - 2>"$why" <<<"$typed") || fail "$(<"$why")"
  else
    password=$("$pack_checker" password "$file" 2>"$why") || fail "$(<"$why")"
  fi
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
  local why
  why=$("$pack_checker" art "$1" 2>&1) || fail "$why"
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

# Starts a step in the background: through the runner, which gives it a
# process group of its own and ends that group whole on a stop signal; until
# the runner is built, in a group of its own that the shell makes (job
# control on while it forks). Its standard input is the packer's.
#   pack_start COMMAND [ARGUMENTS...]
pack_start() {
  if [ -n "${pack_runner:-}" ]; then
    "$pack_runner" "$@" <&0 &
  else
    set -m
    "$@" <&0 &
    set +m
  fi
}

# Ends every step that runs: SIGTERM to each step's runner, which ends its
# step whole, or to the shell's group of a step started before the runner
# was built; then waits for them. What is left of such a group after ten
# seconds gets SIGKILL.
pack_stop_steps() {
  local steps pid _
  steps=$(jobs -rp)
  [ -n "$steps" ] || return 0
  for pid in $steps; do
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  done
  for _ in $(seq 100); do
    [ -n "$(jobs -rp)" ] || break
    sleep 0.1
  done
  for pid in $steps; do
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}

# SIGINT, SIGTERM and SIGHUP: every step stops, the EXIT trap cleans up.
# The trap may run while a step's output goes to its log, so it writes to
# the packer's own standard error, kept aside here.
exec {pack_stderr}>&2
pack_interrupted() {
  trap '' INT TERM HUP
  echo "pack-release: interrupted" >&"$pack_stderr"
  pack_stop_steps
  exit "$1"
}
trap 'pack_interrupted 130' INT
trap 'pack_interrupted 143' TERM
trap 'pack_interrupted 129' HUP

# Runs a long step in the background and waits for it: bash runs a trap
# only between commands, but at once while it waits.
#   pack_run COMMAND [ARGUMENTS...]
pack_run() {
  pack_start "$@"
  local status=0
  wait "$!" || status=$?
  return "$status"
}

# Runs a step with its output in LOG; when it fails, shows the log and
# fails with WHY.
#   pack_logged LOG WHY COMMAND [ARGUMENTS...]
pack_logged() {
  local log=$1 why=$2
  shift 2
  pack_run "$@" >"$log" 2>&1 || { pack_show_log "$log"; fail "$why"; }
}

# The first configure of a build folder for Ninja, shown as it goes; when
# it fails, its log, and WHY, and the folder is left as unconfigured.
#   pack_configure LABEL LOG WHY BUILD_DIR [CMAKE_ARGUMENTS...]
pack_configure() {
  local label=$1 log=$2 why=$3 dir=$4
  shift 4
  pack_step "$label" plain "$log" cmake -B "$dir" -G Ninja "$@" \
    || { pack_show_log "$log"; rm -f "$dir/build.ninja"; fail "$why"; }
}

# A build with Ninja's steps shown as it goes; when it fails, the last 30
# lines of its log, and WHY.
#   pack_build LABEL LOG WHY BUILD_DIR [TARGET...]
pack_build() {
  local label=$1 log=$2 why=$3 dir=$4 targets=()
  shift 4
  [ $# -eq 0 ] || targets=(--target "$@")
  pack_step "$label" ninja "$log" cmake --build "$dir" "${targets[@]}" \
    || { tail -n 30 "$log" >"$log.tail"; pack_show_log "$log.tail"; fail "$why"; }
}
