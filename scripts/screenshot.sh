#!/usr/bin/env bash
# Takes the README's picture of the window again (docs/window.png unless an
# output is given): the test build, signed in against a loopback service with a
# few saved charts, on a private display and in a throwaway keyring.
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/configure.sh
scripts/deps.sh
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target zuvo-desktop-test
output=$(realpath -m "${1:-docs/window.png}")
shots=$(mktemp -d "${TMPDIR:-/tmp}/zuvo-window-shot.XXXXXX")
trap 'rm -rf "$shots"' EXIT
# The test build asks the service origin compiled into it.
ZUVO_TEST_API_ORIGIN=$(sed -n 's/^ZUVO_TEST_API_ORIGIN:[A-Z]*=//p' build/CMakeCache.txt)
export ZUVO_TEST_API_ORIGIN ZUVO_TEST_APP="$PWD/build/zuvo-desktop-test" ZUVO_E2E_ARTIFACTS="$shots"
scripts/with-display.sh scripts/with-keyring.sh node scripts/lib/window_shot.mjs "$output"
