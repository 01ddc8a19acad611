#!/bin/bash
# Times the item-workbook import (tev-cli import-items) side by side with inflating the same sheet
# part (unzip -p, the floor no reader of the file can beat) and with xlsx2csv, a streaming reader,
# on the workbook that export-ledger writes from a 50 009-item ledger; then feeds it two hostile
# workbooks of under 1 MB whose sheet inflates to 390 MB. Prints the table and exits 1 when a goal
# is not met:
#   item import, check + commit   at most 3 × the time of the floor, at most 150 MB peak memory
#   hostile workbook (each fill)  refused (exit status 1, not a crash) in under 2 s, under 100 MB
#   the import of the ledger's own workbook leaves the ledger's bytes as they were and writes no
#   change-log line for a record (only the line of counts)
# The check alone and xlsx2csv are shown without a goal.
# BUILD_DIR chooses the build tree (default: build, beside this folder); RUNS the number of runs
# of each operation on the ledger workbook (median time, largest peak; default 3); the hostile
# workbooks are read once each. TIMEOUT (default 120) stops any one command after that many
# seconds. NO_GOALS=1 prints the verdicts but exits 0 whatever they are. Exit status 2: the
# measuring itself failed (a tool missing, a command crashed or did not do the whole work).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-3}
limit=${TIMEOUT:-120}
python=/usr/bin/python3
items=50009

say() { printf '%s\n' "$*" >&2; }
die() { say "import_compare.sh: $*"; exit 2; }

# /usr/bin/time gives the peak memory; unzip the floor; xlsx2csv the comparison.
missing=()
[ -x /usr/bin/time ] || missing+=(time)
command -v unzip >/dev/null || missing+=(unzip)
command -v xlsx2csv >/dev/null || missing+=(xlsx2csv)
if [ ${#missing[@]} -gt 0 ]; then
    say "Installing ${missing[*]}"
    "$root/scripts/install-deps.sh" "${missing[@]}" >&2
fi
[ -x "$python" ] || die "$python is missing"

say "Building tev-cli in $build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target tev-cli tev_resources -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
cli=$build/bin/tev-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
client=$work/client           # client folder and data folder in one, as a new installation has it
pristine=$work/pristine
book=$work/items.xlsx
part=xl/worksheets/sheet1.xml
tev() { "$cli" --client-folder "$client" "$@"; }

load_at_start=$(cut -d" " -f1 /proc/loadavg 2>/dev/null || echo "?")
say "Writing the ledger of $items items and its workbook"
tev info >/dev/null                     # fills the empty folder from the shipped resources
tev generate "$items" >/dev/null
tev export-ledger --out "$book" >/dev/null
cp -a "$client" "$pristine"
book_bytes=$(stat -c %s "$book")
part_bytes=$(unzip -l "$book" "$part" | awk -v p="$part" '$4 == p { print $1 }')
[ -n "$part_bytes" ] || die "$book has no $part"

median() {
    printf '%s\n' "$@" | sort -g |
        awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# measure RUNS OUT BEFORE COMMAND...: runs COMMAND RUNS times (BEFORE first each time, untimed)
# with its output to OUT and its errors to $work/err. Sets m_seconds (median wall clock),
# m_peak_kb (largest peak resident memory) and m_status (exit status of the last run; 124 when
# TIMEOUT stopped it, above 128 when a signal ended it).
measure() {
    local count=$1 out=$2 before=$3 r start end times=()
    shift 3
    m_peak_kb=0
    for ((r = 0; r < count; ++r)); do
        "$before"
        m_status=0
        start=$EPOCHREALTIME
        /usr/bin/time -o "$work/time" -f '%M' timeout "$limit" "$@" >"$out" 2>"$work/err" || m_status=$?
        end=$EPOCHREALTIME
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
        # time puts "Command exited with non-zero status N" above the figure when there is one.
        local kb
        kb=$(tail -n 1 "$work/time")
        [[ $kb =~ ^[0-9]+$ ]] || kb=0
        ((kb > m_peak_kb)) && m_peak_kb=$kb
    done
    m_seconds=$(median "${times[@]}")
}
nothing() { :; }
restore() { rm -rf "$client" && cp -a "$pristine" "$client"; }
first_error() { head -n 1 "$work/err" | cut -c1-120; }

say "Inflating the sheet part, unzip -p ($runs runs)"
measure "$runs" /dev/null nothing unzip -p "$book" "$part"
((m_status == 0)) || die "unzip -p failed (exit $m_status): $(first_error)"
floor_s=$m_seconds floor_kb=$m_peak_kb

say "Item import, check only ($runs runs)"
measure "$runs" "$work/out" nothing "$cli" --client-folder "$client" import-items "$book" --check
# 1 means the check found problems, which is still a full reading of the workbook.
((m_status <= 1)) || die "import-items --check ended with exit $m_status: $(first_error)"
grep -qx "checked: $items" "$work/out" || die "import-items --check did not check $items items: $(cat "$work/out")"
check_s=$m_seconds check_kb=$m_peak_kb check_status=$m_status

say "Item import, check + commit ($runs runs, the ledger restored before each)"
measure "$runs" "$work/out" restore "$cli" --client-folder "$client" import-items "$book"
((m_status == 0)) || die "import-items ended with exit $m_status: $(first_error)"
grep -qx "imported: $items" "$work/out" || die "import-items did not import $items items: $(cat "$work/out")"
commit_s=$m_seconds commit_kb=$m_peak_kb commit_status=$m_status
verify=$(tev verify 2>&1) || die "the imported ledger does not verify: $verify"
# The client now holds the pristine folder after one import of its own workbook.
ledger_same=0
cmp -s "$pristine/Ma在庫品.dat" "$client/Ma在庫品.dat" && ledger_same=1
log_lines=$(($(wc -l <"$client/Ma在庫品履歴.log") - $(wc -l <"$pristine/Ma在庫品履歴.log")))
tev info | grep -qx "records: $items" || die "the imported ledger does not hold $items records"

say "xlsx2csv ($runs runs)"
measure "$runs" /dev/null nothing xlsx2csv "$book"
((m_status == 0)) || die "xlsx2csv failed (exit $m_status): $(first_error)"
csv_s=$m_seconds csv_kb=$m_peak_kb csv_status=$m_status

# The hostile workbooks: the same empty cell over and over, and blanks between two rows.
hostile_s=() hostile_kb=() hostile_status=() hostile_bytes=() hostile_inflated=() hostile_reason=()
fills=(cells whitespace)
for fill in "${fills[@]}"; do
    hostile=$work/hostile-$fill.xlsx
    read -r bytes inflated < <("$python" "$root/bench/make_hostile_workbook.py" "$hostile" --fill "$fill")
    say "Hostile workbook ($fill, $bytes bytes inflating to $inflated), import-items --check (one run)"
    measure 1 "$work/out" nothing "$cli" --client-folder "$client" import-items "$hostile" --check
    hostile_s+=("$m_seconds") hostile_kb+=("$m_peak_kb") hostile_status+=("$m_status")
    hostile_bytes+=("$bytes") hostile_inflated+=("$inflated")
    reason=$(first_error)
    [ -n "$reason" ] || reason=$(head -n 1 "$work/out")
    hostile_reason+=("$reason")
done

# The table: ratio = seconds ÷ the floor's seconds.
awk -v items="$items" -v book="$book_bytes" -v partbytes="$part_bytes" -v runs="$runs" \
    -v cores="$(nproc 2>/dev/null || echo "?")" -v load="$load_at_start" -v nogoals="${NO_GOALS:-0}" \
    -v fs="$floor_s" -v fk="$floor_kb" \
    -v cs="$check_s" -v ck="$check_kb" -v cx="$check_status" \
    -v ms="$commit_s" -v mk="$commit_kb" -v mx="$commit_status" \
    -v same="$ledger_same" -v loglines="$log_lines" \
    -v xs="$csv_s" -v xk="$csv_kb" -v xx="$csv_status" \
    -v h1s="${hostile_s[0]}" -v h1k="${hostile_kb[0]}" -v h1x="${hostile_status[0]}" \
    -v h1b="${hostile_bytes[0]}" -v h1i="${hostile_inflated[0]}" -v h1r="${hostile_reason[0]}" \
    -v h2s="${hostile_s[1]}" -v h2k="${hostile_kb[1]}" -v h2x="${hostile_status[1]}" \
    -v h2b="${hostile_bytes[1]}" -v h2i="${hostile_inflated[1]}" -v h2r="${hostile_reason[1]}" '
function mb(kb) { return kb / 1024 }
function row(name, s, kb, status, goal, verdict) {
    printf "%-42s %8.3f %9.1f %7.2f %5d  %-24s %s\n", name, s, mb(kb), s / fs, status, goal, verdict
    if (verdict == "NOT MET") failed = 1
}
function import_verdict(s, kb) { return (s <= 3 * fs && mb(kb) <= 150) ? "ok" : "NOT MET" }
function hostile_verdict(s, kb, status) {
    return (status == 1 && s < 2 && mb(kb) < 100) ? "ok" : "NOT MET"
}
function exit_meaning(status) {
    if (status == 0) return "accepted"
    if (status == 1) return "refused"
    if (status == 124) return "stopped by TIMEOUT"
    if (status > 128) return "ended by signal " (status - 128)
    return "exit " status
}
function outcome(status, said) { return exit_meaning(status) (said == "" ? "" : " (" said ")") }
BEGIN {
    printf "Item workbook of %d items: %.1f MB, its sheet part inflates to %.1f MB.\n",
           items, book / 1e6, partbytes / 1e6
    printf "Machine: %s cores, load average %s at the start. Seconds: median wall clock of %d runs\n", cores, load, runs
    printf "(hostile workbooks: one run); peak MB: the largest peak resident memory of those runs.\n\n"
    printf "%-42s %8s %9s %7s %5s  %-24s %s\n", "operation", "seconds", "peak MB", "ratio", "exit", "goal", ""
    row("inflate floor: unzip -p sheet1.xml", fs, fk, 0, "", "")
    row("ours: import-items --check", cs, ck, cx, "", "(shown)")
    row("ours: import-items (check + commit)", ms, mk, mx, "<= 3 x floor, <= 150 MB", import_verdict(ms, mk))
    row("xlsx2csv", xs, xk, xx, "", "(shown)")
    reimport = (same == 1 && loglines == 1) ? "ok" : "NOT MET"
    printf "%-42s %8s %9s %7s %5s  %-24s %s\n", "re-import: ledger bytes, log lines", (same == 1 ? "same" : "changed"),
           loglines, "", "", "same, 1 (the counts)", reimport
    if (reimport == "NOT MET") failed = 1
    row("hostile (cells): import-items --check", h1s, h1k, h1x, "exit 1, < 2 s, < 100 MB", hostile_verdict(h1s, h1k, h1x))
    row("hostile (whitespace): import-items --check", h2s, h2k, h2x, "exit 1, < 2 s, < 100 MB", hostile_verdict(h2s, h2k, h2x))
    printf "\nratio = seconds / the floor'"'"'s seconds. Hostile workbooks: %d and %d bytes, each sheet inflating\n", h1b, h2b
    printf "to %.0f MB.\n  cells: %s\n", h1i / 1e6, outcome(h1x, h1r)
    printf "  whitespace: %s\n", outcome(h2x, h2r)
    if (failed && nogoals == "1") {
        print "NO_GOALS=1: goals not enforced."
        failed = 0
    }
    exit failed
}'
