#!/usr/bin/env bash
# Builds Zontara and runs every test: the normal build, then the sanitizer builds (ASan+UBSan
# with the fuzz targets under clang, ThreadSanitizer under gcc). Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
# Objects compiled in another checkout of the same sources are reused: paths are hashed relative to
# the checkout, and the build folder is left out of the hash (it only names debug info's folder).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

bash scripts/install-deps.sh

# Warnings are errors in the test command's builds (and so in CI), never in a user's build.
configure() { # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DZTR_WARNINGS_AS_ERRORS=ON "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"; return 1; }
}

echo "== build (release with debug info)"
mkdir -p build
configure build
cmake --build build -j"$jobs"
echo "== tests"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== build (address and undefined-behaviour sanitizers, fuzz targets)"
mkdir -p build-asan
configure build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DZTR_SANITIZE=address -DZTR_FUZZ=ON
cmake --build build-asan -j"$jobs" --target sanitizer-tests
echo "== tests under ASan+UBSan"
# The leak checker's tracer crashes at a test's exit ("Tracer caught signal 11") when it walks the
# dynamic thread-local blocks that the sanitizer runtime of clang 14 records from glibc's
# __tls_get_addr, whose bookkeeping it misreads on this glibc: the runtime is told not to
# intercept that call (blocks of plug-ins loaded with dlopen are then not scanned as roots). Leaks
# are recorded with whole stacks, unwound without frame pointers: the libraries' own leaks are
# suppressed by the library their stack passes through, which a frame-pointer walk can miss. Should
# the tracer still fail, that is no finding of ours: the failed tests run once more, and must pass
# then.
asan_ctest() {
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:fast_unwind_on_malloc=0 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    ctest --output-on-failure -j"$jobs" --timeout 900 "$@")
}
if ! asan_ctest 2>&1 | tee build-asan/ctest.log; then  # pipefail: ctest's own status
  grep -q "LeakSanitizer has encountered a fatal error" build-asan/ctest.log || exit 1
  echo "== the leak checker itself failed: its tests once more"
  asan_ctest --rerun-failed
fi

echo "== build (thread sanitizer)"
mkdir -p build-tsan
configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DZTR_SANITIZE=thread
cmake --build build-tsan -j"$jobs" --target sanitizer-tests
echo "== tests under TSan"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" \
  ctest --output-on-failure -j"$jobs" --timeout 900)
