# Starts a private Xvfb when no display is set, and exports DISPLAY.
# Source it, then call start_xvfb (or start_private_xvfb for a display of
# this shell's own even when one is set); the server stops when the shell exits.
start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  start_private_xvfb
}

start_private_xvfb() {
  # Xvfb picks the first free display number itself (taking its lock file
  # atomically) and writes it to fd 3: shells starting at once never share one.
  # -noreset: by default the server resets when its last client leaves, and a
  # program started during the reset is told it "cannot open display".
  local numberfile n i
  numberfile=$(mktemp "${TMPDIR:-/tmp}/zuvo-xvfb.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
  ZUVO_XVFB_PID=$!
  trap 'kill "${ZUVO_XVFB_PID}" 2>/dev/null || true' EXIT
  for i in $(seq 1 200); do
    n=$(tr -dc 0-9 <"$numberfile")
    if [ -n "$n" ] && [ -e "/tmp/.X11-unix/X${n}" ]; then
      rm -f "$numberfile"
      export DISPLAY=":${n}"
      return 0
    fi
    kill -0 "$ZUVO_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$numberfile"
  echo "could not start Xvfb" >&2
  return 1
}
