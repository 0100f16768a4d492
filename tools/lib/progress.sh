# shellcheck shell=bash
# Sourced by tools/pack-release: a long step runs with its output in a log
# while a ticker says, at least every two seconds, which step it is, how
# far it is and how long it has taken. On a terminal that is one line
# updated in place; into a log or a pipe, plain lines. The ticker reads
# only the step's log and files on disk; it changes nothing.

pack_progress_terminal=0
[ -t 1 ] && pack_progress_terminal=1

# How far a step is, from its log (and, for an archive, from the file it
# reads): rar's percentage, Ninja's counted steps, the megabytes that tar
# has read of all it packs.
#   pack_progress_of KIND LOG
pack_progress_of() {
  local kind=$1 log=$2 found
  case "$kind" in
    rar)
      found=$(tr '\b\r' '\n' <"$log" 2>/dev/null | grep -o '[0-9]\{1,3\}%' | tail -n 1 || true)
      [ -z "$found" ] || printf '%s' "$found"
      ;;
    ninja)
      found=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" 2>/dev/null | tail -n 1 || true)
      if [ -n "$found" ]; then
        found=${found#[}
        found=${found%]}
        printf 'step %s of %s' "${found%/*}" "${found#*/}"
      fi
      ;;
    tar:*)
      # tar's checkpoints count the records of 10,240 bytes read so far.
      found=$(grep -o '^tar: [0-9]*$' "$log" 2>/dev/null | tail -n 1 || true)
      found=${found:-tar: 0}
      found=$(( ${found#tar: } * 10240 / 1000000 ))
      printf '%d of %d MB read' "$found" $(( ${kind#tar:} / 1000000 ))
      ;;
  esac
}

# Prints one progress line: in place on a terminal, a line of its own
# otherwise.
#   pack_progress_say TEXT
pack_progress_say() {
  if [ "$pack_progress_terminal" -eq 1 ]; then
    printf '\r\033[K%s' "$1"
  else
    printf '%s\n' "$1"
  fi
}

# The ticker: until the process PID ends, says LABEL, how far the step is
# and its time so far.
#   pack_progress_ticker LABEL KIND LOG PID
pack_progress_ticker() {
  local label=$1 kind=$2 log=$3 pid=$4 start=$SECONDS last=-10 how fd fifo pause
  trap - INT TERM HUP EXIT
  # The packer's locks are open files, which the ticker does not need.
  for fd in /proc/"$BASHPID"/fd/*; do
    fd=${fd##*/}
    [ "$fd" -le 2 ] || eval "exec $fd>&-"
  done
  # It waits by reading a FIFO that nobody writes, with a timeout: no sleep
  # process that could outlive the ticker when it is ended.
  fifo=$(mktemp -u)
  mkfifo -m 600 "$fifo" || return 0
  exec {pause}<>"$fifo"
  rm -f "$fifo"
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$pack_progress_terminal" -eq 1 ] || [ $((SECONDS - last)) -ge 2 ]; then
      how=$(pack_progress_of "$kind" "$log")
      pack_progress_say "pack-release: $label${how:+: $how} ($((SECONDS - start)) s)"
      last=$SECONDS
    fi
    read -r -t 0.5 -u "$pause" _ || true
  done
}

# Runs a long step like pack_run, with its output in LOG and a ticker
# beside it. KIND says how far it is: rar, ninja, tar:BYTES (tar run with
# --checkpoint=100 --checkpoint-action=echo=%u) or plain.
#   pack_step LABEL KIND LOG COMMAND [ARGUMENTS...]
pack_step() {
  local label=$1 kind=$2 log=$3
  shift 3
  pack_start "$@" >"$log" 2>&1
  local step=$! status=0
  pack_progress_ticker "$label" "$kind" "$log" "$step" &
  local ticker=$!
  wait "$step" || status=$?
  kill "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  [ "$pack_progress_terminal" -eq 0 ] || printf '\r\033[K'
  return "$status"
}

# Takes the lock on the open folder FD, waiting for the run that holds it
# and saying every two seconds which it is (its pid, what it does, since
# when), as its holder wrote into FOLDER/.pack-release.holder. Once taken,
# writes this run's own.
#   pack_lock_wait FD FOLDER WHAT
pack_lock_wait() {
  local fd=$1 folder=$2 what=$3 holder start=$SECONDS waited=0
  until flock -n "$fd"; do
    waited=1
    holder=$(cat -- "$folder/.pack-release.holder" 2>/dev/null || true)
    pack_progress_say "pack-release: waiting for another run (${holder:-it has not said what it does}) ($((SECONDS - start)) s)"
    flock -w 2 "$fd" && break
  done
  [ "$pack_progress_terminal" -eq 0 ] || [ "$waited" -eq 0 ] || printf '\r\033[K'
  printf 'pid %s, %s, since %s\n' "$$" "$what" "$(date +%H:%M:%S)" >"$folder/.pack-release.holder"
}
