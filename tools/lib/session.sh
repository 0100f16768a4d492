# shellcheck shell=bash
# Sourced by the hard-case and bench scripts: a private PulseAudio daemon
# with a null sink and a private X server, for programs started after it.
#   start_session WORK_DIR    exports DISPLAY, PULSE_SERVER and the rest
#   end_session               kills both
start_session() {
  local work=$1
  export XDG_RUNTIME_DIR="$work/runtime" PULSE_RUNTIME_PATH="$work/runtime/pulse" HOME="$work/runtime"
  export PULSE_SERVER="unix:$work/runtime/pulse/native"
  mkdir -p "$PULSE_RUNTIME_PATH" && chmod 700 "$XDG_RUNTIME_DIR"
  pulseaudio -D -n --exit-idle-time=-1 --system=false \
    "--load=module-null-sink sink_name=nullsink rate=44100 channels=2" \
    --load=module-native-protocol-unix 2>/dev/null
  exec {session_x}< <(Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null & echo "pid $!")
  local line display=
  while read -r -u "$session_x" line; do
    case "$line" in
      pid\ *) session_x_pid=${line#pid } ;;
      *) display=$line; break ;;
    esac
  done
  export DISPLAY=":$display"
}

end_session() {
  if [ -n "${session_x_pid:-}" ]; then kill "$session_x_pid" 2>/dev/null || true; fi
  pulseaudio --kill 2>/dev/null || true
}

# A copy of a release to run in the session, so that what the program
# extracts lands in the work folder and never in the release itself.
#   copy_release RELEASE_DIR WORK_DIR   prints the copy's program
copy_release() {
  cp -r "$1" "$2/release"
  # The program is the one file of the release folder without a dot.
  local entry
  for entry in "$2"/release/*; do
    [ -f "$entry" ] && [[ $(basename "$entry") != *.* ]] && { echo "$entry"; return; }
  done
}

# What a script that runs a release sets up first: a work folder that goes
# at exit with the session and any program left running, a copy of the
# release in it, and the session.
#   open_release_session RELEASE_DIR   sets work and program
# shellcheck disable=SC2034 # the sourcing script reads work and program
open_release_session() {
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; end_session; rm -rf "$work"' EXIT
  program=$(copy_release "$1" "$work")
  start_session "$work"
}

# The intro window stands at 199,147 (intro/WindowLayout.h); these are its
# buttons' centres on the screen. A move to where the pointer already is
# would wait forever, so install is reached from off the button.
click_install() { xdotool mousemove --sync 300 300 mousemove --sync 431 567 click 1; }
click_exit() { xdotool mousemove --sync 607 563 click 1; }

# Waits up to 30 s for a box whose name matches PATTERN and closes it with
# Return, the way a user does; fails when none came up.
close_box() {
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || true)
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" key Return
}
