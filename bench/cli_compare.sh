#!/bin/bash
# Times two tev-cli commands side by side with the plain tool that does the least work of the same
# kind on the same ledger of 50 009 items, and prints the medians and their ratio:
#
#   filter   tev-cli filter 5=倉庫 (every record read, the storage place decoded and searched,
#            the hits printed)  vs  LC_ALL=C grep -c -F WORD LEDGER (the word in cp932, the ledger
#            read as lines: one 926-byte record is one line ending in CR LF). The whole process is
#            timed on both sides, start-up included: that is what a script calling tev-cli pays.
#   sort     tev-cli sort (under the ledger lock: the whole ledger read and checked for damage, the
#            names and item numbers decoded, folded and collated, the new ledger written to a
#            temporary file, synced and renamed over the old one, the item number file written,
#            the change-log line appended)  vs  LC_ALL=C sort -o OUT LEDGER, GNU sort of the same
#            926-byte records as lines by their bytes, written to a file of their own. This floor
#            neither checks, nor collates, nor syncs: it is the least any sort of these records
#            costs. Both sides start from the same unsorted ledger, restored before every pair
#            (not timed).
#
# The two commands of a pair run one right after the other, A then B, and the ratio is taken
# pair by pair, so that a machine that speeds up or slows down meanwhile moves both alike. The
# medians of the wall-clock seconds and of the pair ratios are printed.
# BUILD_DIR chooses the build tree (default: build, beside this folder); RUNS the pairs (default 7);
# TEV_CLI times that tev-cli instead of building one (an older build, to compare before and after).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-7}
say() { printf '%s\n' "$*" >&2; }

if [ -n "${TEV_CLI:-}" ]; then
    cli=$TEV_CLI
else
    say "Building tev-cli in $build"
    cmake -S "$root" -B "$build" >/dev/null
    cmake --build "$build" --target tev-cli -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
    cli=$build/bin/tev-cli
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
client=$work/client
"$cli" --client-folder "$client" info >/dev/null
say "Writing the ledger of 50 009 items"
"$cli" --client-folder "$client" generate 50009 --seed 1 >/dev/null
ledger=$client/Ma在庫品.dat
cp "$ledger" "$work/unsorted.dat"

column=5 # the storage place
word=倉庫
printf '%s' "$word" | iconv -f UTF-8 -t CP932 >"$work/word"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { printf '%s' "$EPOCHREALTIME"; }
seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.6f", e - s }'; }

# pair NAME PREPARE A B: RUNS pairs; PREPARE runs before each pair, untimed. Sets ours_NAME,
# floor_NAME and ratio_NAME to the medians.
pair() {
    local name=$1 prepare=$2 a=$3 b=$4 r t0 t1 t2 ta tb
    local -a as=() bs=() ratios=()
    eval "$prepare"
    eval "$a" >/dev/null 2>&1; eval "$b" >/dev/null 2>&1 # warm-up, not counted
    for ((r = 0; r < runs; ++r)); do
        eval "$prepare"
        t0=$(now); eval "$a" >/dev/null 2>&1; t1=$(now); eval "$b" >/dev/null 2>&1; t2=$(now)
        ta=$(seconds "$t0" "$t1"); tb=$(seconds "$t1" "$t2")
        as+=("$ta"); bs+=("$tb")
        ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f", a / b }')")
    done
    printf -v "ours_$name" '%s' "$(printf '%s\n' "${as[@]}" | median)"
    printf -v "floor_$name" '%s' "$(printf '%s\n' "${bs[@]}" | median)"
    printf -v "ratio_$name" '%s' "$(printf '%s\n' "${ratios[@]}" | median)"
}

# Both sides must have done the same work before their times mean anything.
hits=$("$cli" --client-folder "$client" filter "$column=$word" | sed -n 's/^hits: //p')
grep_hits=$(LC_ALL=C grep -c -F -f "$work/word" "$ledger" || true)
if [ "$hits" != "$grep_hits" ]; then
    say "cli_compare.sh: filter found $hits records, grep $grep_hits lines: not the same work"
    exit 1
fi
say "filter $column=$word vs grep -c ($runs pairs)"
pair filter : \
    "\"$cli\" --client-folder \"$client\" filter $column=$word" \
    "LC_ALL=C grep -c -F -f \"$work/word\" \"$ledger\""

say "sort vs sort ($runs pairs)"
pair sort "cp \"$work/unsorted.dat\" \"$ledger\"" \
    "\"$cli\" --client-folder \"$client\" sort" \
    "LC_ALL=C sort -o \"$work/sorted.txt\" \"$work/unsorted.dat\""
records=$("$cli" --client-folder "$client" info | sed -n 's/^records: //p')
lines=$(wc -l <"$work/sorted.txt")

printf 'Ledger of %s items (%s records after the sort, %s lines sorted by GNU sort); filter: column %s contains "%s", %s hits.\n' \
    50009 "$records" "$lines" "$column" "$word" "$hits"
printf 'Machine: %s cores, load average %s. Wall-clock seconds, medians of %s interleaved pairs.\n\n' \
    "$(nproc 2>/dev/null || echo '?')" "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')" "$runs"
printf '%-10s %12s %12s %8s  %s\n' work "ours (s)" "floor (s)" ratio "floor"
printf '%-10s %12.3f %12.3f %8.2f  %s\n' filter "$ours_filter" "$floor_filter" "$ratio_filter" "LC_ALL=C grep -c -F"
printf '%-10s %12.3f %12.3f %8.2f  %s\n' sort "$ours_sort" "$floor_sort" "$ratio_sort" "LC_ALL=C sort -o"
printf '\nratio = ours / floor (the median of the pair ratios).\n'
