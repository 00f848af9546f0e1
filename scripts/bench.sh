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
(cd frontend && node scripts/bazi-bench.mjs && node scripts/richtext-bench.mjs && node scripts/calendar-bench.mjs && node scripts/qimen-bench.mjs && node scripts/report-bench.mjs && node scripts/ziwei-bench.mjs && node scripts/decade-bench.mjs)
# The inspector's reference dictionary: one chunk per interface language.
for f in build/frontend-dist/assets/bazi-*.js; do printf 'dictionary chunk %-14s %7d bytes %6d gzip\n' "$(basename "$f" | sed -E 's/^bazi-(.*)-[A-Za-z0-9_-]{8}\.js$/\1/')" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"; done
# The liuyao coin faces: their bytes as stored (brotli) in the compiled asset table.
grep -E '"/assets/coin-[a-z]+-(yang|yin)-[^"]+\.svg"sv' build/generated/zuvo_frontend_assets.cpp | sed -E 's/.*, ([0-9]+)\}\},$/\1/' | awk '{ s += $1 } END { printf "coin artwork in the asset table: %d faces, %d bytes stored\n", NR, s }'
# The page's entry script, the frame's script it asks for after the first paint and the tool hub's chunk, as stored (brotli) in the asset table.
grep -E '"/assets/(index|start|LingjiWorkspace)-[^"]+\.js"sv' build/generated/zuvo_frontend_assets.cpp | sed -E 's#.*"/assets/([A-Za-z]+)-.*, ([0-9]+)\}\},$#\1 \2#' | awk '{ printf "stored chunk %-16s %7d bytes\n", $1, $2 }'
node bench/desktop_bench.mjs build

# The Debian package of the shipped (Release) build.
configure build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release --target zuvo-desktop zuvo-icons
package_dir=$(mktemp -d)
(cd build-release && cpack -G DEB -B "$package_dir" >/dev/null)
deb=$(ls "$package_dir"/*.deb)
echo "package $(basename "$deb"): installed size $(dpkg-deb -f "$deb" Installed-Size) KiB, file $(stat -c %s "$deb") bytes"
rm -rf "$package_dir"
