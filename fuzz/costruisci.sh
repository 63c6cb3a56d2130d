#!/usr/bin/env bash
# fuzz/costruisci.sh BERSAGLIO...
# Builds the named fuzz targets (fuzz_<target>) with clang 14 and libFuzzer, AddressSanitizer and
# UBSan in build-fuzz/, installing what is missing: the one build that fuzz/esegui.sh and
# fuzz/misura.sh run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/requisiti.sh cmake make clang-14 libclang-rt-14-dev time
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOMPATTATORE_FUZZ=ON -DBUILD_TESTING=OFF -DCOMPATTATORE_BANCO=OFF >/dev/null
obiettivi=()
for b in "$@"; do obiettivi+=(--target "fuzz_$b"); done
cmake --build build-fuzz -j"$(nproc)" "${obiettivi[@]}"
