#!/bin/bash
# Times our ledger workbook output side by side with libxlsxwriter (constant_memory mode) writing
# the same cells, and compares the peak memory of both:
#   ours    the ledger workbook of a generated 50 009-item ledger (ExportLedgerWorkbook through
#           tev-bench-compare output; its peak through tev-cli export-ledger)
#   theirs  bench/xlsxwriter/xlsxwriter_cells writing every cell of our workbook (the list is
#           read before its clock starts; its peak from a run that writes each cell as it reads it)
# The runs alternate, ours then theirs, RUNS times (default 7); the medians and the median of the
# pairs' ratios are printed. libxlsxwriter is a dependency of this benchmark only (Debian package
# libxlsxwriter-dev, installed here when missing). BUILD_DIR chooses the build tree (default:
# build, beside this folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-7}
say() { printf '%s\n' "$*" >&2; }

"$root/scripts/install-deps.sh" libxlsxwriter-dev
say "Building tev-cli and tev-bench-compare in $build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target tev-cli tev-bench-compare -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
cli=$build/bin/tev-cli
tool=$build/bin/tev-bench-compare

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peer=$work/xlsxwriter_cells
cc -O2 -o "$peer" "$root/bench/xlsxwriter/xlsxwriter_cells.c" $(pkg-config --cflags --libs xlsxwriter)

data=$work/data
mkdir -p "$data/原本Excel"
cp "$root/resources/原本Excel/在庫出力台帳.xlsx" "$data/原本Excel/"
say "Writing the ledger of 50 009 items"
"$cli" --client-folder "$data" info >/dev/null
"$cli" --client-folder "$data" generate 50009 >/dev/null
"$cli" --client-folder "$data" export-ledger --out "$work/ours.xlsx" >/dev/null
"$tool" cells "$work/ours.xlsx" "$work/cells.tsv"

say "Paired runs ($runs): ours, then libxlsxwriter"
ours=() theirs=() ratios=()
for ((i = 0; i < runs; i++)); do
    read -r a _ < <("$tool" output "$data" "$work/ours.xlsx" 1)
    read -r b cells < <("$peer" "$work/cells.tsv" "$work/theirs.xlsx")
    ours+=("$a") theirs+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

say "Peak memory (/usr/bin/time)"
peak_ours=$(/usr/bin/time -f %M "$cli" --client-folder "$data" export-ledger --out "$work/ours.xlsx" 2>&1 >/dev/null | tail -1)
peak_theirs=$(/usr/bin/time -f %M "$peer" --stream "$work/cells.tsv" "$work/theirs.xlsx" 2>&1 >/dev/null | tail -1)

printf '%-44s %12s %14s %8s\n' "work ($cells cells)" "ours" "libxlsxwriter" "ratio"
printf '%-44s %11ss %13ss %8s\n' "ledger workbook output (median of $runs)" "$(median "${ours[@]}")" \
    "$(median "${theirs[@]}")" "$(median "${ratios[@]}")"
printf '%-44s %10sMB %12sMB\n' "peak memory, whole process" "$((peak_ours / 1024))" "$((peak_theirs / 1024))"
