#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded fuzz run of the save decoder.
#
# Each stage writes its output to build-logs/<stage>.log and prints one summary line; the last
# line is the verdict. On a failure the script names the stage and its log, prints the end of
# the log and stops with a non-zero status.
#
# Environment: JOBS (parallel jobs, default all cores).
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 4)}"
export JOBS
LOGS=build-logs
mkdir -p "$LOGS"
# ccache, when installed, makes a second run quick.
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
export LAUNCHER

stage() {
  local name="$1"
  shift
  local log="$LOGS/$name.log"
  local start=$SECONDS
  if "$@" >"$log" 2>&1; then
    printf '%-18s ok      (%ds)\n' "$name" $((SECONDS - start))
    # ctest's own verdict line, so the count of tests run shows here too.
    grep -E '^[0-9]+% tests passed' "$log" || true
    return 0
  fi
  printf '%-18s FAILED  (%ds)\n' "$name" $((SECONDS - start))
  echo "---- last lines of $log ----"
  tail -n 40 "$log"
  echo "----"
  echo "RESULT: FAILED at stage '$name'; the whole output is in $log"
  exit 1
}

stage setup ./scripts/setup.sh
stage build sh -c 'cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $LAUNCHER && cmake --build build -j"$JOBS"'
stage tests ctest --test-dir build --output-on-failure -j"$JOBS"
stage sanitizer-build sh -c 'cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF $LAUNCHER &&
  cmake --build build-asan -j"$JOBS"'
stage sanitizer-tests ctest --test-dir build-asan --output-on-failure -j"$JOBS"
stage fuzz ./scripts/fuzz.sh 20000
echo "RESULT: all stages passed (logs in $LOGS/)"
