#!/usr/bin/env bash
# Runs one libFuzzer target for a few seconds from its checked-in corpus, with new inputs kept in a
# temporary folder so the corpus in the repository stays as it is. A crash, a sanitizer report or a
# broken property makes the run fail.
# Usage: tools/run-fuzzer.sh FUZZER CORPUS_FOLDER SECONDS
set -uo pipefail
fuzzer=$1
corpus=$2
seconds=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarlent-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Leaks in a run of a few seconds are reported by the sanitizer build's own tests; here they would
# only stop the search early.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" "$corpus"
status=$?
if [ "$status" -ne 0 ]; then
  for artifact in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-*; do
    [ -f "$artifact" ] && echo "failing input ($artifact): $(base64 -w0 "$artifact")"
  done
fi
exit "$status"
