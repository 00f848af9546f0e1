#!/usr/bin/env bash
# Builds and prints the figures: C++ benchmarks, the page's chart and rich-text
# engines, then the desktop shell's start-up, round-trip and memory figures in
# a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh
source scripts/configure.sh
scripts/deps.sh
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
start_xvfb
if [ -x build/zuvo_bench ]; then build/zuvo_bench --benchmark_min_time=0.2; fi
(cd frontend && node scripts/bazi-bench.mjs && node scripts/richtext-bench.mjs)
node bench/desktop_bench.mjs build
