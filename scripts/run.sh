#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it. With no display it
# starts a virtual one, waits for the page, saves a screenshot and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/configure.sh

scripts/deps.sh
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target zuvo-desktop

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/zuvo-desktop
fi

source scripts/lib/xvfb.sh
start_xvfb
echo "No display: running on the virtual display ${DISPLAY}"
build/zuvo-desktop &
app=$!
shot="$PWD/build/screenshot.png"
# The page has loaded once the window shows more than one colour.
window=""
for _ in $(seq 1 60); do
  sleep 0.5
  kill -0 "$app" 2>/dev/null || { wait "$app"; exit $?; }
  window=$(xdotool search --all --onlyvisible --pid "$app" --name '^Tevrando · Metaphysics Workspace$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] || continue
  import -window "$window" "$shot" 2>/dev/null || continue
  spread=$(convert "$shot" -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' && break
done
sleep 1
if [ -n "$window" ]; then import -window "$window" "$shot"; else import -window root "$shot"; fi
echo "Screenshot of the running app: $shot"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
