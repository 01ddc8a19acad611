#!/bin/sh
# Times tev-cli labels for 1 000 items (42 pages of 24) on a fresh client folder, whole process
# included: five runs after one not counted, the median printed. The goal is well under a second.
#   bench/labels.sh            BUILD_DIR chooses the build tree (default: build, beside this folder)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target tev-cli tev_resources -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
cli="$build/bin/tev-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" --client-folder "$work" generate 1000 --seed 1 >/dev/null
times=""
for run in 0 1 2 3 4 5; do
  start=$(date +%s.%N)
  "$cli" --client-folder "$work" labels --out "$work/labels.pdf" >"$work/out.txt"
  end=$(date +%s.%N)
  [ "$run" -eq 0 ] || times="$times $(awk "BEGIN { print $end - $start }")"
done
median=$(echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n 3p)
echo "labels for 1000 items: $(grep pages "$work/out.txt"), median of 5 runs: ${median} s"
