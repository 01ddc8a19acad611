#!/bin/bash
# Times every stage of .ci/run from a cold start, as CI runs it: a fresh clone of the checked-out
# commit and an empty compiler cache, the stages one after the other in the same clone. Prints one
# line per stage and the total, and exits 1 when a stage fails or the goals are missed:
#   the README's test command (scripts/run-tests.sh)  at most 15 minutes
#   the whole of .ci/run                              at most 35 minutes
# REV chooses the commit (default HEAD); KEEP=1 keeps the clone and its cache (printed).
# The machine should be otherwise idle: the figures are wall-clock times.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=$(git -C "$root" rev-parse "${REV:-HEAD}")

work=$(mktemp -d /tmp/tev-ci-times.XXXXXX)
if [ "${KEEP:-0}" != 1 ]; then trap 'rm -rf "$work"' EXIT; fi
git clone -q --no-checkout "$root" "$work/src"
git -C "$work/src" checkout -q "$rev"
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"

say() { printf '%s\n' "$*" >&2; }
say "Cold stage times of $(git -C "$root" log -1 --format='%h %s' "$rev" | cut -c1-70)"
say "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

status=0
total=0
results=()
for stage in run-tests run-core-build run-package-test run-sanitizers run-fuzz; do
  started=$(date +%s)
  if (cd "$work/src" && bash "scripts/$stage.sh") > "$work/$stage.log" 2>&1; then verdict=ok; else
    verdict=FAILED; status=1; tail -n 40 "$work/$stage.log" >&2; fi
  seconds=$(( $(date +%s) - started ))
  total=$(( total + seconds ))
  results+=("$(printf '%-18s %5d s  %5.1f min  %s' "$stage" "$seconds" "$(echo "$seconds/60" | bc -l)" "$verdict")")
  say "${results[-1]}"
  [ "$stage" = run-tests ] && tests_seconds=$seconds
done

printf '%s\n' "${results[@]}"
printf '%-18s %5d s  %5.1f min\n' "total" "$total" "$(echo "$total/60" | bc -l)"
if [ "${tests_seconds:-0}" -gt 900 ]; then echo "goal missed: the test command took more than 15 min"; status=1; fi
if [ "$total" -gt 2100 ]; then echo "goal missed: .ci/run took more than 35 min"; status=1; fi
[ "${KEEP:-0}" = 1 ] && say "kept: $work"
exit $status
