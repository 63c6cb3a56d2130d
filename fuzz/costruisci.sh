#!/usr/bin/env bash
# fuzz/costruisci.sh [--senza-sanitizer] BERSAGLIO...
# Builds the named fuzz targets (fuzz_<target>) with clang 14 and libFuzzer, AddressSanitizer and
# UBSan in build-fuzz/, installing what is missing: the one build that fuzz/esegui.sh and
# fuzz/misura.sh run. With --senza-sanitizer, the same targets with libFuzzer's coverage only, in
# build-fuzz-senza/: not for fuzzing (a memory error there may pass unseen), only to measure what
# the sanitizers cost (fuzz/misura.sh --prima build-fuzz-senza/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=build-fuzz
sanitizer=ON
if [ "${1:-}" = --senza-sanitizer ]; then
  cartella=build-fuzz-senza
  sanitizer=OFF
  shift
fi
scripts/requisiti.sh cmake make clang-14 libclang-rt-14-dev time
CC=clang-14 CXX=clang++-14 cmake -S . -B "$cartella" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOMPATTATORE_FUZZ=ON -DCOMPATTATORE_FUZZ_SANITIZER=$sanitizer -DBUILD_TESTING=OFF \
  -DCOMPATTATORE_BANCO=OFF >/dev/null
obiettivi=()
for b in "$@"; do obiettivi+=(--target "fuzz_$b"); done
cmake --build "$cartella" -j"$(nproc)" "${obiettivi[@]}"
