#!/usr/bin/env bash
# Proves the two layers by a build: the libraries that do not draw a window (tev_core, tev_labels),
# tev-cli with its companion and the command line's tests are built with -DTEV_GUI=OFF into
# build-core/, where Qt Widgets is not even looked for, so a core file that reaches for a widget
# fails to compile. (The other core tests need no such proof: in build/ they are compiled against
# Qt Core alone.) The benchmarks are built there too, so that they keep compiling. Then tev-cli's tests run there, and tev-cli is checked not to load Qt Widgets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

started=$(date +%s)
mkdir -p build-core
# Unoptimised, without debug information and with assertions on: this build proves the layers and runs
# the command line's tests; build/ compiles the product's own flags.
cmake -S . -B build-core -DTEV_GUI=OFF -DTEV_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  > build-core/configure.log 2>&1 || { cat build-core/configure.log; exit 1; }
if cmake --build build-core --target help | grep -qE "tev_ui|screen_tests|tev-inventory"; then
  echo "core build: a screen target was configured without the GUI" >&2
  exit 1
fi
timeout 1500 cmake --build build-core -j"$(nproc)" --target tev_core tev_labels tev-cli cli_tests tev_resources \
  tev_bench tev-bench-compare
if ldd build-core/bin/tev-cli | grep -q libQt6Widgets; then
  echo "core build: tev-cli loads Qt Widgets" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
timeout 600 build-core/bin/cli_tests --gtest_brief=1
echo "core build stage: $(( $(date +%s) - started ))s"
