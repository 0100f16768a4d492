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
  [ -x "$2/release/divuvad" ] || { echo "session: $1 holds no program divuvad" >&2; return 1; }
  echo "$2/release/divuvad"
}

# The buttons' centres on the screen, as the window's layout has them
# (intro/WindowLayout.h), from the build's divuvad-layout.
#   read_layout TOOL   sets install_point and exit_point
read_layout() {
  local what x y
  install_point=()
  exit_point=()
  while read -r what x y; do
    case "$what" in
      install) install_point=("$x" "$y") ;;
      exit) exit_point=("$x" "$y") ;;
    esac
  done < <("$1")
  if [ ${#install_point[@]} -ne 2 ] || [ ${#exit_point[@]} -ne 2 ]; then
    echo "session: $1 did not say where the buttons stand" >&2
    return 1
  fi
}

# What a script that runs a release sets up first: a work folder that goes
# at exit with the session and any program left running, a copy of the
# release in it, the buttons' places, and the session. The layout tool is
# DIVUVAD_LAYOUT, by default the one of the build in the source tree.
#   open_release_session RELEASE_DIR   sets work and program
# shellcheck disable=SC2034 # the sourcing script reads work and program
open_release_session() {
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; end_session; rm -rf "$work"' EXIT
  program=$(copy_release "$1" "$work")
  read_layout "${DIVUVAD_LAYOUT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/tools/divuvad-layout}"
  start_session "$work"
}

# A move to where the pointer already is would wait forever, so install is
# reached from a point on no button.
click_install() { xdotool mousemove --sync 300 300 mousemove --sync "${install_point[@]}" click 1; }
click_exit() { xdotool mousemove --sync "${exit_point[@]}" click 1; }

# Waits up to 30 s for a box whose name matches PATTERN and closes it with
# Return, the way a user does; fails when none came up.
close_box() {
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || true)
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" key Return
}
