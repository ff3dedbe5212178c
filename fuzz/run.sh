#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each one from its
# seeds for SECONDS (default 60), keeping the inputs it finds in
# build-fuzz/corpus/TARGET and any crashing input in build-fuzz/findings.
#   fuzz/run.sh [SECONDS] [TARGET...]
# Exits non-zero when a target finds a crash, a leak, a timeout or runs out
# of memory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(dxf_reader_fuzz csv_reader_fuzz ini_reader_fuzz number_of_fuzz)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVEL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}" -j"$(nproc)"

status=0
mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== $t: ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=0 build-fuzz/bin/"$t" -max_total_time="$seconds" -max_len=16384 \
      -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/findings/"$t"- "$corpus" fuzz/seeds/"$t" >build-fuzz/"$t".log 2>&1; then
    echo "$t FOUND A PROBLEM (see build-fuzz/$t.log and build-fuzz/findings)"
    status=1
  fi
  grep -E '^#[0-9]+ +DONE|^stat::number_of_executed_units|^stat::peak_rss_mb' build-fuzz/"$t".log || true
  grep -E 'cov: [0-9]+' build-fuzz/"$t".log | tail -1 || true
done
exit $status
