#!/usr/bin/env bash
# Runs every test suite under private X displays and D-Bus sessions, and ends with one line
# "N passed, N failed" over all suites. Exits non-zero when any test failed.
#
# Usage: tools/run-tests.sh [--web-build COMMAND] [--build COMMAND] [--sanitize-build COMMAND]
#                           BUILD_DIR [SANITIZE_DIR]
#
# The steps run in four lanes, each step as soon as what it needs exists:
#   checks    the web client's lint, then its unit suite: they need no build
#   web       the web client's build into frontend/dist (--web-build), then the start route's size
#             budget over it and the browser suite, which serves that build (without --web-build, or
#             when it failed, the browser suite builds its own and the budget is not checked)
#   native    once the web client is built: the native build (--build), which embeds it, the native
#             suite of BUILD_DIR, then the desktop suite
#   sanitize  once the native build is done: the sanitizer build (--sanitize-build), then the native
#             suite of SANITIZE_DIR; without SANITIZE_DIR the lane is left out
# The lanes run side by side when the machine has two cores or more, and one after another
# otherwise. Each step's output is kept and printed whole when it ends, with its wall-clock and CPU
# time, and a table of the times and the CPU total comes before the last line. A step that runs
# past its wall-clock limit is stopped and counts as one failure that names it, so a hang fails the
# run instead of holding it until CI gives up.
set -uo pipefail

tools_dir="$(cd "$(dirname "$0")" && pwd)"
frontend_dir="$(cd "$tools_dir/.." && pwd)/frontend"

# The wall-clock limit of each step, in minutes: well above what it takes on two cores while the
# other lanes run beside it, so that only a hang reaches it.
declare -A limit_minutes=(
  ["web build"]=30 ["native build"]=45 ["sanitizer build"]=45
  ["web lint"]=45 ["web unit"]=45 ["web browser"]=75 ["web budget"]=10
  ["native"]=30 ["sanitizer"]=45 ["desktop"]=45
)

# The counts of the step that runs in this process. A step adds its passed and failed tests here and
# names each failure.
passed=0
failed=0
failures=()

count_failure() {
  failed=$((failed + 1))
  failures+=("$1")
}

# The first line "<passed> <failed> <seconds> <CPU seconds>", then one line per failure.
write_counts() {
  {
    echo "$passed $failed $2 $3"
    [ "${#failures[@]}" -eq 0 ] || printf '%s\n' "${failures[@]}"
  } >"$1"
}

minutes_and_seconds() {
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}

# ---- The steps. Each runs in a process of its own (this script with --step), its output in a log.

# A build: its command passes, or the build counts as one failure.
make_build() {
  local name=$1 command=$2
  bash -c "$command" || count_failure "$name: the build failed"
}

native_suite() {
  local dir=$1 log
  log=$(mktemp)
  # Xvfb's screen must hold the 1440 by 900 window. Every test shares one private D-Bus session with
  # an unlocked test keyring (the Secret Service that the session store uses).
  xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -nolisten tcp" \
    dbus-run-session -- "$tools_dir/with-test-keyring.sh" \
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
  local summary
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "the native test run in $dir printed no summary"
    count_failure "native ($dir): no summary"
  else
    local total bad line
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

sanitized_native_suite() {
  # Leaks inside the desktop libraries are suppressed by a checked-in list; any other sanitizer report
  # ends the process with a failure, which fails its test. GLib allocates each object by itself (not
  # from its slice cache), so that a GObject the shell leaks is seen (tools/sanitizer/leaks.supp).
  ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$tools_dir/sanitizer/leaks.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  G_SLICE=always-malloc G_DEBUG=gc-friendly \
    native_suite "$1"
}

# Adds the counts of a Vitest JSON report; a test file that could not run counts as one failure.
add_vitest_counts() {
  local report=$1 suite=$2 counts
  if ! counts=$(node -e '
    const report = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    let bad = report.numFailedTests;
    const names = [];
    for (const file of report.testResults) {
      const failedTests = file.assertionResults.filter((test) => test.status === "failed");
      // The name, and the first line of the failure, so that a log that keeps only its end still says why.
      for (const test of failedTests) {
        const reason = (test.failureMessages || []).join("\n").replace(/\x1b\[[0-9;]*m/g, "").split("\n").find((line) => line.trim() !== "");
        names.push(`${file.name}: ${test.fullName}${reason ? ` (${reason.trim().slice(0, 240)})` : ""}`);
      }
      if (file.status === "failed" && failedTests.length === 0) {
        bad += 1;
        names.push(`${file.name}: ${(file.message || "the file did not run").split("\n")[0]}`);
      }
    }
    console.log(report.numPassedTests, bad);
    for (const name of names) console.log(name);' "$report" 2>/dev/null); then
    echo "the $suite run wrote no report"
    count_failure "$suite: no report"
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
web_lint() {
  if (cd "$frontend_dir" && npm run --silent lint); then
    passed=$((passed + 1))
  else
    echo "the web client's lint found problems"
    count_failure "web lint"
  fi
}

# A Vitest suite of the web client (its package script), counted from its JSON report.
web_suite() {
  local script=$1 report
  report=$(mktemp)
  (cd "$frontend_dir" && npm run --silent "$script" -- --reporter=default --reporter=json --outputFile.json="$report")
  add_vitest_counts "$report" "web $script"
  rm -f "$report"
}

# The browser suite, serving the web client of frontend/dist when the web build made it ("ok" as
# argument, with the origin it was built for), else a build of its own.
web_browser_suite() {
  if [ "$1" = ok ]; then
    QUARLENT_E2E_WEB_CLIENT="$frontend_dir/dist" QUARLENT_WEB_ORIGIN="$2" web_suite test:e2e
  else
    web_suite test:e2e
  fi
}

# The bundle report's budget of the start route counts as one test, over the web client that the
# web build put in frontend/dist.
web_budget() {
  if (cd "$frontend_dir" && node tools/bundleReport.mjs --start-route-only dist); then
    passed=$((passed + 1))
  else
    echo "the start route is over its budget or misses a part of its first paint"
    count_failure "web budget"
  fi
}

# The desktop tests: the test build of the shell with the real web client, under their own X
# display, D-Bus session and keyring.
desktop_suite() {
  local report shell
  report=$(mktemp)
  shell="$(cd "$1" && pwd)/tests/shell_under_test"
  (cd "$frontend_dir" && QUARLENT_SHELL_UNDER_TEST="$shell" \
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1200x24 -nolisten tcp" \
    dbus-run-session -- "$tools_dir/with-test-keyring.sh" \
    npm run --silent test:desktop -- --reporter=default --reporter=json --outputFile.json="$report")
  add_vitest_counts "$report" "desktop"
  rm -f "$report"
}

# The CPU seconds of the finished children of this shell (`times` reports them on its second line),
# left in `cpu_seconds`. It must run in this shell, not in a command substitution, whose new shell
# has no children yet; and `times` writes to a file for the same reason.
children_cpu_seconds() {
  local times_file user sys
  times_file=$(mktemp)
  times >"$times_file"
  { read -r _ _; read -r user sys; } <"$times_file"
  rm -f "$times_file"
  [[ $user =~ ^([0-9]+)m([0-9]+) ]] && user=$((BASH_REMATCH[1] * 60 + BASH_REMATCH[2]))
  [[ $sys =~ ^([0-9]+)m([0-9]+) ]] && sys=$((BASH_REMATCH[1] * 60 + BASH_REMATCH[2]))
  cpu_seconds=$((user + sys))
}

# tools/run-tests.sh --step COUNTS_FILE FUNCTION ARGUMENT...: runs one step and writes its counts.
if [ "${1:-}" = "--step" ]; then
  counts_file=$2
  shift 2
  "$@"
  children_cpu_seconds
  write_counts "$counts_file" 0 "$cpu_seconds"
  exit 0
fi

# ---- The run.

web_build_command=""
build_command=""
sanitize_build_command=""
while [ $# -gt 0 ]; do
  case $1 in
    --web-build) web_build_command=$2; shift 2 ;;
    --build) build_command=$2; shift 2 ;;
    --sanitize-build) sanitize_build_command=$2; shift 2 ;;
    *) break ;;
  esac
done
build_dir=${1:-build}
# The sanitizer build (make sanitize): every native test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets.
sanitize_dir=${2:-}

results=$(mktemp -d "${TMPDIR:-/tmp}/quarlent-test-run-XXXXXX")
trap 'rm -rf "$results"' EXIT
# Interrupted, the run ends its lanes, then the running steps, which sit in process groups of their
# own and so do not see the terminal's signal (timeout passes the TERM on to the whole group).
stop_run() {
  trap - INT TERM
  kill $(jobs -p) 2>/dev/null
  local pid_file
  for pid_file in "$results"/*.pid; do
    [ -e "$pid_file" ] && kill -TERM "$(cat "$pid_file")" 2>/dev/null
  done
  exit 130
}
trap stop_run INT TERM
# The lanes write to the console through one lock, so that each step's log stays in one piece.
console_lock="$results/console.lock"
: >"$console_lock"

say() {
  (flock 9; printf '%s\n' "$1") 9>"$console_lock"
}

# Runs one step under its wall-clock limit and prints its log when it ends. Its counts, with its
# times, go to "<results>/<step>.result" (written as write_counts does); a step that was stopped or
# left no counts counts as one failure. Fails when the step has failures.
run_step() {
  local name=$1
  shift
  local file="$results/${name// /-}" limit=${limit_minutes[$name]} start=$SECONDS status
  say "--- $name: started"
  # timeout runs the step in a process group of its own and ends the whole group at the limit.
  # Status 124 is its own: the limit was reached (137 when the step had to be killed).
  timeout --kill-after=60 "${limit}m" "$tools_dir/run-tests.sh" --step "$file.counts" "$@" \
    </dev/null >"$file.log" 2>&1 &
  local step=$!
  echo "$step" >"$file.pid"
  wait "$step"
  status=$?
  rm -f "$file.pid"
  local seconds=$((SECONDS - start)) cpu="?"
  passed=0
  failed=0
  failures=()
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "the $name step did not end within $limit minutes and was stopped" >>"$file.log"
    count_failure "$name: stopped after $limit minutes"
  elif [ -s "$file.counts" ]; then
    read -r passed failed _ cpu <"$file.counts"
    mapfile -t failures < <(tail -n +2 "$file.counts")
  else
    count_failure "$name: ended without counts (exit status $status)"
  fi
  write_counts "$file.result" "$seconds" "$cpu"
  (
    flock 9
    echo "=== $name: $passed passed, $failed failed, $(minutes_and_seconds "$seconds") (CPU $cpu s)"
    cat "$file.log"
    echo "=== end of $name"
  ) 9>"$console_lock"
  [ "$failed" -eq 0 ]
}

# A step left out because the build it needs failed; that failure is counted once, by the build.
skip_step() {
  say "--- $1: not run, since the $2 failed"
}

# Waits until another lane has written "<results>/<name>.done", and answers what it wrote.
wait_for() {
  while [ ! -e "$results/$1.done" ]; do sleep 1; done
  cat "$results/$1.done"
}

checks_lane() {
  run_step "web lint" web_lint
  run_step "web unit" web_suite test
}

web_lane() {
  local built=none
  if [ -n "$web_build_command" ]; then
    run_step "web build" make_build "web build" "$web_build_command" && built=ok
  fi
  # "ok" when frontend/dist holds the web client of these sources; the native build embeds it.
  echo "$built" >"$results/web-build.done"
  if [ "$built" = ok ]; then
    run_step "web budget" web_budget
  elif [ -n "$web_build_command" ]; then
    skip_step "web budget" "web build"
  fi
  run_step "web browser" web_browser_suite "$built" "${QUARLENT_WEB_ORIGIN:-https://app.quarlent.example}"
}

native_lane() {
  local built=true
  if [ -n "$web_build_command" ] && [ "$(wait_for web-build)" != ok ]; then
    skip_step "native build" "web build"
    built=false
  elif [ -n "$build_command" ]; then
    run_step "native build" make_build "native build" "$build_command" || built=false
  fi
  echo "$built" >"$results/native-build.done"
  if $built; then
    run_step "native" native_suite "$build_dir"
    run_step "desktop" desktop_suite "$build_dir"
  else
    skip_step "native" "native build"
    skip_step "desktop" "native build"
  fi
}

sanitize_lane() {
  [ -n "$sanitize_dir" ] || return 0
  if [ -n "$sanitize_build_command" ]; then
    # After the native build: both builds want every core, and two suites wait on the native one.
    if [ "$(wait_for native-build)" != true ]; then
      skip_step "sanitizer build" "native build"
      skip_step "sanitizer" "native build"
      return
    fi
    if ! run_step "sanitizer build" make_build "sanitizer build" "$sanitize_build_command"; then
      skip_step "sanitizer" "sanitizer build"
      return
    fi
  fi
  run_step "sanitizer" sanitized_native_suite "$sanitize_dir"
}

[ -d "$frontend_dir/node_modules" ] || (cd "$frontend_dir" && npm ci --no-audit --no-fund)
run_start=$SECONDS
if [ "$(nproc)" -ge 2 ]; then
  checks_lane &
  web_lane &
  native_lane &
  sanitize_lane &
  wait
else
  web_lane
  native_lane
  sanitize_lane
  checks_lane
fi

# The totals over every step, listed in the order the steps ended.
passed=0
failed=0
failures=()
cpu_total=0
echo "Times (wall clock, and the CPU time of the step's processes):"
while IFS= read -r result; do
  read -r good bad seconds cpu <"$result"
  passed=$((passed + good))
  failed=$((failed + bad))
  mapfile -t -O "${#failures[@]}" failures < <(tail -n +2 "$result")
  [[ $cpu =~ ^[0-9]+$ ]] && cpu_total=$((cpu_total + cpu))
  name=$(basename "$result" .result)
  printf '  %-16s %s   CPU %s s\n' "${name//-/ }" "$(minutes_and_seconds "$seconds")" "$cpu"
done < <(ls -tr "$results"/*.result)
printf '  %-16s %s   CPU %s s (%d min) on %d cores\n' "all" "$(minutes_and_seconds $((SECONDS - run_start)))" "$cpu_total" $((cpu_total / 60)) "$(nproc)"
if [ "${#failures[@]}" -gt 0 ]; then
  echo "Failed:"
  printf '  %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
