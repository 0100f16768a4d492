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
  exec {session_x}< <(Xvfb -displayfd 1 -nolisten tcp -screen 0 1024x768x24 2>/dev/null & echo "pid $!")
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
  [ -n "${session_x_pid:-}" ] && kill "$session_x_pid" 2>/dev/null || true
  pulseaudio --kill 2>/dev/null || true
}
