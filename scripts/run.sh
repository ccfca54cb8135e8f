#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game
# (for example --headless --frames 600, or --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc 2>/dev/null || echo 4)" --target artillery
exec ./build/bin/artillery "$@"
