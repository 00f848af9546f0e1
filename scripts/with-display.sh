#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own: windows of tests running
# at the same time never overlap its screenshots or take its keyboard focus.
#
#   scripts/with-display.sh CMD [ARGS...]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi
source "$(dirname "$0")/lib/xvfb.sh"
start_private_xvfb
status=0
"$@" || status=$?
exit "$status"
