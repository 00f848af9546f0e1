#!/usr/bin/env bash
# The navigation soak in a real window: builds the test build and prints the
# web process's memory over a long run of view changes (not part of the tests).
#   scripts/soak.sh [MINUTES=30] [IDLE-MINUTES=0]
# Its SOAK_* options: docs/development.md (The soak).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh
if [ ! -x build/zuvo-desktop-test ]; then
  source scripts/configure.sh
  scripts/deps.sh
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build
fi
start_xvfb
if [ "${SOAK_SIGNED_IN:-}" = 1 ]; then
  ZUVO_TEST_API_ORIGIN=$(sed -n 's/^ZUVO_TEST_API_ORIGIN:[A-Z]*=//p' build/CMakeCache.txt)
  export ZUVO_TEST_API_ORIGIN
  scripts/with-keyring.sh node bench/navigation_soak.mjs build "${1:-30}" "${2:-0}"
else
  node bench/navigation_soak.mjs build "${1:-30}" "${2:-0}"
fi
