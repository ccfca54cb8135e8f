#!/usr/bin/env bash
# Builds the save-file decode fuzz target with clang (libFuzzer, AddressSanitizer with leak
# checking, UndefinedBehaviorSanitizer) and runs it from the seed corpus for a bounded number of
# runs. Any crash, sanitizer report or leak fails the script; the input that caused it is kept in
# the build folder.
#
#   scripts/fuzz.sh [RUNS]     RUNS defaults to 20000
#
# Environment: FUZZ_CXX (default clang++), FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS="${1:-20000}"
CXX="${FUZZ_CXX:-clang++}"
OUT="${FUZZ_BUILD_DIR:-build-fuzz}"
JOBS=$(nproc 2>/dev/null || echo 4)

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

# The decode path and what it stands on, instrumented for coverage; linked from an archive so only
# the objects it needs come in. Clang 14 cannot instrument coroutines for coverage under
# AddressSanitizer ("Cannot represent a difference across sections"), so a file it refuses is
# built with the sanitizers alone: the code the target fuzzes has no coroutines. A file that does
# not build at all is left out; the link fails if the target needed it.
rm -rf "$OUT/obj"
mkdir -p "$OUT/obj" "$OUT/corpus"
# The holders are not on the decode path (and clang 14 does not build their coroutines under
# AddressSanitizer at all).
SOURCES=$(find engine/core engine/log engine/platform engine/tasks engine/math src/core/message src/game_data \
  -name '*.cpp' -not -path 'src/game_data/holders/*Holder.cpp' | sort)
COMPILE="$CXX ${CXXFLAGS[*]} ${PKG_CFLAGS[*]:-}"
export COMPILE OUT
printf '%s\n' $SOURCES | xargs -P "$JOBS" -I{} sh -c '
  obj="$OUT/obj/$(echo "{}" | tr / _).o"
  $COMPILE -fsanitize=fuzzer-no-link -c "{}" -o "$obj" 2>"$obj.log" || $COMPILE -c "{}" -o "$obj" ||
    { rm -f "$obj"; echo "fuzz.sh: left out {} (it does not build here; the link says whether it was needed)" >&2; }'
rm -f "$OUT/libfuzzdecode.a"
ar rcs "$OUT/libfuzzdecode.a" "$OUT"/obj/*.o
"$CXX" "${CXXFLAGS[@]}" "${PKG_CFLAGS[@]}" -fsanitize=fuzzer fuzz/save_decode_fuzz.cpp "$OUT/libfuzzdecode.a" \
  "${PKG_LIBS[@]}" -lpthread -o "$OUT/save_decode_fuzz"

# New inputs go to the build folder's corpus; the seed corpus is only read. The seed files are
# written under the built-in key, so a MORVA_SAVE_KEY of the caller's is left out.
env -u MORVA_SAVE_KEY ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$OUT/save_decode_fuzz" -runs="$RUNS" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$OUT/" "$OUT/corpus" fuzz/corpus
