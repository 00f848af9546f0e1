# Starts a private Xvfb when no display is set, and exports DISPLAY.
# Source it, then call start_xvfb; the server stops when the shell exits.
start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] || break
  done
  Xvfb ":${n}" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  ZUVO_XVFB_PID=$!
  trap 'kill "${ZUVO_XVFB_PID}" 2>/dev/null || true' EXIT
  export DISPLAY=":${n}"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${n}" ] && return 0
    sleep 0.05
  done
  echo "could not start Xvfb on :${n}" >&2
  return 1
}
