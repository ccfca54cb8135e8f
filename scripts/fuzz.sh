#!/usr/bin/env bash
# Builds the save-file decode fuzz target with clang (libFuzzer, AddressSanitizer with leak
# checking, UndefinedBehaviorSanitizer) and runs it from the seed corpus for a bounded number of
# runs. Any crash, sanitizer report or leak fails the script; the input that caused it is kept in
# the build folder.
#
#   scripts/fuzz.sh [RUNS]     RUNS defaults to 20000
#
# Environment: FUZZ_CXX (default clang++), FUZZ_BUILD_DIR (default build-fuzz), JOBS (parallel
# compiles, default all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS="${1:-20000}"
CXX="${FUZZ_CXX:-clang++}"
OUT="${FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 4)}"

if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "fuzz.sh: $CXX not found (the Debian packages clang and libclang-rt-14-dev provide it)" >&2
  exit 1
fi
case "$RUNS" in
  ''|*[!0-9]*) echo "fuzz.sh: RUNS must be a whole number, got '$RUNS'" >&2; exit 1 ;;
esac

SANITIZE=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
CXXFLAGS=(-std=c++20 -O1 -g -Wall -Wextra -Wno-missing-field-initializers -I. "${SANITIZE[@]}")
read -r -a PKG_CFLAGS <<< "$(pkg-config --cflags nlohmann_json fmt openssl 2>/dev/null || true)"
read -r -a PKG_LIBS <<< "$(pkg-config --libs fmt libcrypto 2>/dev/null || echo -lfmt -lcrypto)"

# The decode path and what it stands on, instrumented for coverage and linked from an archive.
# The list is deliberate: only these files, each of which must build cleanly; the rest of the
# game is not on the path. When the decoder comes to need another file, the link below names
# the missing symbol: add its source here.
SOURCES=(
  engine/tasks/MainThread.cpp
  engine/log/Log.cpp
  engine/platform/AppInfo.cpp
  engine/platform/Clock.cpp
  engine/platform/Crypto.cpp
  engine/platform/DateTime.cpp
  engine/platform/DeviceInfo.cpp
  engine/platform/Files.cpp
  engine/platform/Json.cpp
  src/game_data/holders/InventoryItemDataRuntime.cpp
  src/game_data/records/InventoryItemDataModel.cpp
  src/game_data/storage/LocalStorage.cpp
  src/game_data/storage/SaveKey.cpp
)
rm -rf "$OUT/obj"
mkdir -p "$OUT/obj" "$OUT/corpus"
COMPILE="$CXX ${CXXFLAGS[*]} ${PKG_CFLAGS[*]:-} -fsanitize=fuzzer-no-link"
export COMPILE OUT
if ! printf '%s\n' "${SOURCES[@]}" | xargs -P "$JOBS" -I{} sh -c '
    obj="$OUT/obj/$(echo "{}" | tr / _).o"
    $COMPILE -c "{}" -o "$obj" 2>"$obj.log" || { echo "fuzz.sh: {} does not build, see $obj.log" >&2; exit 1; }'; then
  exit 1
fi
rm -f "$OUT/libfuzzdecode.a"
ar rcs "$OUT/libfuzzdecode.a" "$OUT"/obj/*.o
"$CXX" "${CXXFLAGS[@]}" "${PKG_CFLAGS[@]}" -fsanitize=fuzzer fuzz/save_decode_fuzz.cpp "$OUT/libfuzzdecode.a" \
  "${PKG_LIBS[@]}" -lpthread -o "$OUT/save_decode_fuzz"

# New inputs go to the build folder's corpus; the seed corpus is only read. The seed files are
# written under the built-in key, so a MORVA_SAVE_KEY of the caller's is left out.
env -u MORVA_SAVE_KEY ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$OUT/save_decode_fuzz" -runs="$RUNS" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$OUT/" "$OUT/corpus" fuzz/corpus
