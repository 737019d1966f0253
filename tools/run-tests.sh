#!/usr/bin/env bash
# Runs every test suite under a private X display and D-Bus session, and ends with one line
# "N passed, N failed" over all suites. Exits non-zero when any test failed.
set -uo pipefail

build_dir=${1:-build}
# The sanitizer build (make sanitize): every native test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets. Left out when not given.
sanitize_dir=${2:-}
passed=0
failed=0
# The names of the failed tests, printed again just before the summary so that the end of a long
# log says what failed.
failures=()

run_native() {
  local dir=$1 log
  log=$(mktemp)
  # Xvfb's screen must hold the 1440 by 900 window. Every test shares one private D-Bus session with
  # an unlocked test keyring (the Secret Service that the session store uses).
  xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -nolisten tcp" \
    dbus-run-session -- "$(dirname "$0")/with-test-keyring.sh" \
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
  local summary
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "the native test run in $dir printed no summary"
    failed=$((failed + 1))
    failures+=("native ($dir): no summary")
  else
    local total bad
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    while IFS= read -r line; do
      failures+=("native ($dir): $line")
    done < <(sed -n '/The following tests FAILED:/,/^[^[:space:]]/p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' | sed -E 's/^[[:space:]]+//')
  fi
  rm -f "$log"
}

frontend_dir="$(cd "$(dirname "$0")/.." && pwd)/frontend"

# Adds the counts of a Vitest JSON report; a test file that could not run counts as one failure.
add_vitest_counts() {
  local report=$1 suite=$2 counts
  if ! counts=$(node -e '
    const report = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    let bad = report.numFailedTests;
    const names = [];
    for (const file of report.testResults) {
      const failedTests = file.assertionResults.filter((test) => test.status === "failed");
      for (const test of failedTests) names.push(`${file.name}: ${test.fullName}`);
      if (file.status === "failed" && failedTests.length === 0) {
        bad += 1;
        names.push(`${file.name}: ${(file.message || "the file did not run").split("\n")[0]}`);
      }
    }
    console.log(report.numPassedTests, bad);
    for (const name of names) console.log(name);' "$report" 2>/dev/null); then
    echo "the $suite run wrote no report"
    failed=$((failed + 1))
    failures+=("$suite: no report")
    return
  fi
  local good bad line
  read -r good bad <<<"$(head -n 1 <<<"$counts")"
  passed=$((passed + good))
  failed=$((failed + bad))
  while IFS= read -r line; do
    [ -n "$line" ] && failures+=("$suite: ${line#"$frontend_dir"/}")
  done < <(tail -n +2 <<<"$counts")
}

# The web client's linter (type-aware rules, the layers and import circles) counts as one test.
run_lint() {
  if (cd "$frontend_dir" && npm run --silent lint); then
    passed=$((passed + 1))
  else
    echo "the web client's lint found problems"
    failed=$((failed + 1))
    failures+=("web lint")
  fi
}

# The web client's suites: Vitest units (jsdom, msw), then the browser tests in Debian's Chromium.
run_web() {
  [ -d "$frontend_dir/node_modules" ] || (cd "$frontend_dir" && npm ci --no-audit --no-fund)
  run_lint
  local report
  report=$(mktemp)
  for suite in test test:e2e; do
    : >"$report"
    (cd "$frontend_dir" && npm run --silent "$suite" -- --reporter=default --reporter=json --outputFile.json="$report")
    add_vitest_counts "$report" "web $suite"
  done
  rm -f "$report"
}

# The desktop tests: the test build of the shell with the real web client, under their own X
# display, D-Bus session and keyring.
run_desktop() {
  local report shell
  report=$(mktemp)
  shell="$(cd "$build_dir" && pwd)/tests/shell_under_test"
  (cd "$frontend_dir" && QUARLENT_SHELL_UNDER_TEST="$shell" \
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -nolisten tcp" \
    dbus-run-session -- "$frontend_dir/../tools/with-test-keyring.sh" \
    npm run --silent test:desktop -- --reporter=default --reporter=json --outputFile.json="$report")
  add_vitest_counts "$report" "desktop"
  rm -f "$report"
}

run_native "$build_dir"
if [ -n "$sanitize_dir" ]; then
  # Leaks inside the desktop libraries are suppressed by a checked-in list; any other sanitizer report
  # ends the process with a failure, which fails its test. GLib allocates each object by itself (not
  # from its slice cache), so that a GObject the shell leaks is seen (tools/sanitizer/leaks.supp).
  sanitizer_dir="$(cd "$(dirname "$0")" && pwd)/sanitizer"
  ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$sanitizer_dir/leaks.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  G_SLICE=always-malloc G_DEBUG=gc-friendly \
    run_native "$sanitize_dir"
fi
run_web
run_desktop

if [ "${#failures[@]}" -gt 0 ]; then
  echo "Failed:"
  printf '  %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
