# shellcheck shell=bash
# Configure and build the loopback test build the tests and the local run use.

VADIVARI_STANDIN_PORT="${VADIVARI_STANDIN_PORT:-37519}"
VADIVARI_BUILD_DIR="${VADIVARI_BUILD_DIR:-$VADIVARI_ROOT/build}"
VADIVARI_ASAN_DIR="${VADIVARI_ASAN_DIR:-$VADIVARI_ROOT/build-asan}"

vadivari_jobs() { nproc 2>/dev/null || echo 2; }

vadivari_build() {
  cmake -S "$VADIVARI_ROOT" -B "$VADIVARI_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVADIVARI_TEST_BUILD=ON -DVADIVARI_SERVICE_URL="http://127.0.0.1:$VADIVARI_STANDIN_PORT" >/dev/null &&
    cmake --build "$VADIVARI_BUILD_DIR" -j "$(vadivari_jobs)"
}

vadivari_build_sanitized() {
  cmake -S "$VADIVARI_ROOT" -B "$VADIVARI_ASAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DVADIVARI_SANITIZE=ON \
    -DVADIVARI_TEST_BUILD=ON -DVADIVARI_SERVICE_URL="http://127.0.0.1:$VADIVARI_STANDIN_PORT" >/dev/null &&
    cmake --build "$VADIVARI_ASAN_DIR" -j "$(vadivari_jobs)" --target unit_tests
}
