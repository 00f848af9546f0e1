#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the app and its tests in Release as well, C++ unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short
# fuzzing run, then the full suite (C++ units, frontend unit tests, type check,
# lint and the desktop end-to-end tests in a real window).
# Each stage prints its time; which stages run side by side, and the variables:
# docs/development.md (The test stages).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh
source scripts/configure.sh

begun=$SECONDS
stage_start=$SECONDS
stage_name=
stage() {  # stage NAME: ends the running stage (printing its time) and starts NAME
  if [ -n "$stage_name" ]; then echo "-- ${stage_name}: $((SECONDS - stage_start)) s"; fi
  stage_name=$1
  stage_start=$SECONDS
  if [ -n "$stage_name" ]; then echo "== ${stage_name}"; fi
}

stage "dependencies"
scripts/deps.sh
start_xvfb
jobs=$(nproc)

# The test builds carry line tables only (-g1): enough for every backtrace and
# sanitizer report, at half the compile time of full debug information.
stage "build"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build build

stage "release build (what distributions build; -O3 warnings differ)"
configure build-release -DCMAKE_BUILD_TYPE=Release
# What is shipped and its tests; the test tools are built in the build above.
cmake --build build-release --target zuvo-desktop zuvo-icons zuvo_tests x11-close
# The Debian package is made from this build, the one that is shipped. Its
# tests run while the sanitizer build compiles; their results come at the end.
release_log=$(mktemp)
(cd build-release && ctest -L 'unit|package' -j "$((jobs / 4))" --output-on-failure --quiet) >"$release_log" 2>&1 &
release_pid=$!

stage "unit tests under sanitizers"
# LLVM's linker: the instrumented test program takes GNU ld about 25 s to link,
# at the very end of the build, and lld about 8.
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DZUVO_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
cmake --build build-asan --target zuvo_tests zuvo_keyring_tests
# They run while the fuzz targets build and run, and beside the full suite.
asan_log=$(mktemp)
(
  started=$SECONDS
  status=0
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest -L 'unit|keyring' -j "$((jobs / 2))" --output-on-failure --quiet) || status=$?
  echo "(they ran for $((SECONDS - started)) s)"
  exit "$status"
) >"$asan_log" 2>&1 &
asan_pid=$!

stage "fuzzing the readers of outside input"
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVO_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz
fuzz_logs=$(mktemp -d)
fuzz_targets=()
for target in args envelope readers bazi_record almanac calendar_replies divination_records url tool_records person_records reports notifications account daily_hexagram hexagram biometric_records biometric_images lesson_media tool_reports feedback; do
  seeds=tests/fuzz/corpus_${target}
  [ "$target" = args ] && seeds=tests/fuzz/corpus
  fuzz_targets+=("$target")
  # Side by side, each for the whole time, each with a fresh corpus of its own.
  (
    corpus=$(mktemp -d)
    status=0
    build-fuzz/${target}_fuzz -max_total_time="${ZUVO_FUZZ_SECONDS:-15}" -print_final_stats=0 "$corpus" "$seeds" \
      >"$fuzz_logs/$target.log" 2>&1 || status=$?
    echo "$status" >"$fuzz_logs/$target.status"
    rm -rf "$corpus"
  ) &
done
wait_fuzz_failed=()
for target in "${fuzz_targets[@]}"; do
  while [ ! -f "$fuzz_logs/$target.status" ]; do sleep 0.2; done
  echo "-- ${target}_fuzz"
  if [ "$(cat "$fuzz_logs/$target.status")" = 0 ]; then
    tail -n 1 "$fuzz_logs/$target.log"
  else
    cat "$fuzz_logs/$target.log"
    wait_fuzz_failed+=("$target")
  fi
done
rm -rf "$fuzz_logs"

stage "full suite"
suite_status=0
(cd build && ctest -j "$jobs" --output-on-failure) || suite_status=$?

stage "release and sanitizer unit tests (results)"
release_status=0
wait "$release_pid" || release_status=$?
echo "-- Release build: unit and package tests"
cat "$release_log"
rm -f "$release_log"
asan_status=0
wait "$asan_pid" || asan_status=$?
echo "-- unit tests under sanitizers"
cat "$asan_log"
rm -f "$asan_log"
stage ""
echo "-- all stages: $((SECONDS - begun)) s"
# Every stage has run (the background ones are waited for): then what failed.
failed=()
[ ${#wait_fuzz_failed[@]} -eq 0 ] || failed+=("fuzzing found faults: ${wait_fuzz_failed[*]}")
[ "$release_status" -eq 0 ] || failed+=("unit or package tests of the Release build failed")
[ "$asan_status" -eq 0 ] || failed+=("unit tests under sanitizers failed")
[ "$suite_status" -eq 0 ] || failed+=("the full suite failed")
for reason in "${failed[@]}"; do echo "$reason" >&2; done
[ ${#failed[@]} -eq 0 ]
