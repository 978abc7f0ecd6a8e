# Sourced by the real-X-server tests: starts Xvfb on a display it picks itself and points DISPLAY at
# it. Sets server_pid for the caller's cleanup. Waits up to 30 s for each step, for a loaded machine.
start_xserver() {
  local work=$1
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
  server_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}
