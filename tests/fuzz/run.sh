#!/bin/sh
# Runs every fuzz target of a fuzz tree for a set time from its seeds and the
# corpus earlier runs left in the tree, and prints one line for each: its
# executions, coverage (libFuzzer's cov and ft) and corpus size. Fails when a
# target finds a fault; the input that shows it is left in the tree.
#   run.sh BUILD_DIR SECONDS
set -u
build=$(cd "$1" && pwd)
seconds=$2
status=0
while read -r name program seeds; do
    corpus=$build/fuzz-corpus/$name
    findings=$build/fuzz-findings/$name
    log=$build/fuzz-logs/$name.log
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    echo "fuzzing $name for $seconds s"
    if ! "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$seeds" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$name: a fault, its input in $findings"
        status=1
        continue
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    coverage=$(echo "$last" | grep -o -E 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[^ ]+')
    echo "$name: $executions executions in $seconds s, $coverage"
done <"$build/fuzz_targets.txt"
exit $status
