#!/usr/bin/env bash
# Sets up a Debian 12 machine (as root), builds Parvel, then runs it or its tests.
#   ./setup.sh run        build and start Parvel
#   ./setup.sh test       build and run every test (headless), then the same
#                         tests in the checked build, then each fuzz target
#                         for 60 seconds
# Its parts, for a developer's own runs:
#   ./setup.sh unit       build and run every test (headless)
#   ./setup.sh sanitize   build in build-asan with AddressSanitizer and
#                         UndefinedBehaviorSanitizer and run every test there
#   ./setup.sh fuzz [S]   build the fuzz targets with clang in build-fuzz and
#                         run each for S seconds (default 60)
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-ezdxf sqlite3 libsqlite3-dev poppler-utils xdg-utils
  fonts-wqy-microhei
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

case "$mode" in
  run|test|unit)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j"$(nproc)"
    ;;
esac

case "$mode" in
  run)  exec build/bin/parvel ;;
  unit) QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)" ;;
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
    # Any memory error or undefined behaviour in the checked build fails the run.
    "$0" sanitize
    "$0" fuzz 60
    ;;
  sanitize)
    # -O1 keeps the checked build quick to compile and still fast to run.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DPARVEL_SANITIZE=ON
    # Qt and fontconfig keep caches until exit that read as leaks; the checks
    # wanted here are memory errors and undefined behaviour. Set for the build
    # too, which lists the tests by running them.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
    cmake --build build-asan -j"$(nproc)"
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
    ;;
  fuzz) fuzz/run.sh "${2:-60}" ;;
  *)    echo "usage: $0 run|test|unit|sanitize|fuzz [SECONDS]" >&2; exit 2 ;;
esac
