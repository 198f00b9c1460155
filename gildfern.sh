#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the program, the tests or the benchmarks.
#   ./gildfern.sh run     build and start the program on the data folder beside it (build/data)
#   ./gildfern.sh test    build and run every test through ctest
#   ./gildfern.sh asan    the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   ./gildfern.sh tsan    the tests that run more than one thread, built with ThreadSanitizer
#   ./gildfern.sh bench   build and run the benchmarks
# Missing Debian packages are installed with apt-get (through sudo when not run as root).
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}

packages=(g++ cmake ninja-build pkg-config libgtest-dev qt6-base-dev qt6-charts-dev libqt6opengl6-dev
  libsqlcipher-dev libssl-dev libxlsxwriter-dev libsodium-dev fonts-nanum poppler-utils python3-openpyxl xvfb xauth
  openbox x11-utils xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$mode" = asan ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DGILDFERN_SANITIZE=ON)
fi
targets=()
if [ "$mode" = tsan ]; then
  build=build-tsan
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGILDFERN_TSAN=ON)
  targets=(--target thread_tests) # only what the tests labelled "thread" run
fi
# GILDFERN_WERROR=ON in the environment (CI) makes a compiler warning fail the build.
flags+=("-DGILDFERN_WERROR=${GILDFERN_WERROR:-OFF}")
cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$(nproc)" "${targets[@]}"

case "$mode" in
  run) exec "./$build/gildfern" ;;
  test | asan)
    export ASAN_OPTIONS=detect_leaks=0
    # The sanitized build runs several times slower: a test function that opens many keyed books
    # (each key derived anew) needs more than Qt's five minutes when the machine is busy.
    if [ "$mode" = asan ]; then export QTEST_FUNCTION_TIMEOUT=1200000; fi
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" ;;
  tsan)
    # Each test carries its TSAN_OPTIONS (CMakeLists.txt): a report on the project's code ends it
    # with exit code 66; the suppressions name only what lies inside Qt and the system libraries.
    ctest --test-dir "$build" -L thread --output-on-failure --no-tests=error -j "$(nproc)" ;;
  bench)
    # One program per source; the window benchmarks in bench/gui/ are named bench_gui_*.
    for src in bench/*.cpp bench/gui/*.cpp; do
      [ -f "$src" ] || continue
      name=$(basename "$src" .cpp)
      case "$src" in bench/gui/*) name=gui_$name ;; esac
      if [ -x "./$build/bench_$name" ]; then "./$build/bench_$name"; else echo "bench_$name was not built" >&2; fi
    done ;;
  *) echo "usage: $0 run|test|asan|tsan|bench" >&2; exit 2 ;;
esac
