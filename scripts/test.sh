#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the app and its tests in Release as well, C++ unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short
# fuzzing run, then the full suite (C++ units, frontend unit tests, type check,
# lint and the desktop end-to-end tests in a real window).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh
source scripts/configure.sh

scripts/deps.sh
start_xvfb
jobs=$(nproc)

echo "== build"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

echo "== release build (what distributions build; -O3 warnings differ)"
configure build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release
# The Debian package is made from this build, the one that is shipped.
(cd build-release && ctest -L 'unit|package' -j "$jobs" --output-on-failure --quiet)

echo "== unit tests under sanitizers"
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DZUVO_SANITIZE=ON
cmake --build build-asan --target zuvo_tests zuvo_keyring_tests
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -L 'unit|keyring' -j "$jobs" --output-on-failure --quiet)

echo "== fuzzing the readers of outside input"
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVO_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz
for target in args envelope readers bazi_record almanac calendar_replies divination_records url tool_records person_records reports notifications account daily_hexagram hexagram biometric_records biometric_images lesson_media tool_reports feedback; do
  seeds=tests/fuzz/corpus_${target}
  [ "$target" = args ] && seeds=tests/fuzz/corpus
  corpus=$(mktemp -d)
  echo "-- ${target}_fuzz"
  build-fuzz/${target}_fuzz -max_total_time="${ZUVO_FUZZ_SECONDS:-15}" -print_final_stats=0 "$corpus" "$seeds" 2>&1 | tail -n 1
  rm -rf "$corpus"
done

echo "== full suite"
cd build
ctest -j "$jobs" --output-on-failure
