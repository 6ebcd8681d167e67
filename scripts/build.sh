#!/usr/bin/env bash
# Builds everything into build/ (and, with "asan", an AddressSanitizer+UBSan build into build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_ONLY= >/dev/null
cmake --build build -j"$jobs"
if [ "${1:-}" = asan ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZR_SANITIZE=ON -DZR_ONLY= >/dev/null
  cmake --build build-asan -j"$jobs"
fi
