#!/usr/bin/env bash
# Runs every test suite under a private X display and D-Bus session, and ends with one line
# "N passed, N failed" over all suites. Exits non-zero when any test failed.
set -uo pipefail

build_dir=${1:-build}
passed=0
failed=0

run_native() {
  local log
  log=$(mktemp)
  # Xvfb's screen must hold the 1440 by 900 window.
  xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -nolisten tcp" \
    dbus-run-session -- ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
  local summary
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "the native test run printed no summary"
    failed=$((failed + 1))
  else
    local total bad
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
}

run_native

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
