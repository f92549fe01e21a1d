# shellcheck shell=bash
# Configure and build the loopback test build the tests and the local run use.

VADIVARI_STANDIN_PORT="${VADIVARI_STANDIN_PORT:-37519}"
VADIVARI_BUILD_DIR="${VADIVARI_BUILD_DIR:-$VADIVARI_ROOT/build}"
VADIVARI_ASAN_DIR="${VADIVARI_ASAN_DIR:-$VADIVARI_ROOT/build-asan}"

vadivari_jobs() { nproc 2>/dev/null || echo 2; }

# The update-feed key pair of the test build, made once per build folder; the tests sign their packages with its
# secret half (no password) and the build trusts its public half. Prints the configuration's Base64 of the
# public-key file.
vadivari_update_test_key() {
  local dir="$VADIVARI_BUILD_DIR/update-test-key"
  if [ ! -s "$dir/minisign.pub" ] || [ ! -s "$dir/minisign.key" ]; then
    rm -rf "$dir" && mkdir -p "$dir" && chmod 700 "$dir" &&
      minisign -G -W -p "$dir/minisign.pub" -s "$dir/minisign.key" </dev/null >/dev/null || return 1
  fi
  base64 -w0 "$dir/minisign.pub"
}

# vadivari_build [TARGET...]: configures the test build and builds those targets with what they depend on (the
# web build and the embedded assets for the program), or every target, test programs included, when none is named.
vadivari_build() {
  local pubkey target
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  pubkey=$(vadivari_update_test_key) || return 1
  cmake -S "$VADIVARI_ROOT" -B "$VADIVARI_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVADIVARI_TEST_BUILD=ON -DVADIVARI_SERVICE_URL="http://127.0.0.1:$VADIVARI_STANDIN_PORT" \
    -DVADIVARI_UPDATER_PUBKEY="$pubkey" >/dev/null &&
    cmake --build "$VADIVARI_BUILD_DIR" -j "$(vadivari_jobs)" "${targets[@]}"
}

vadivari_build_sanitized() {
  cmake -S "$VADIVARI_ROOT" -B "$VADIVARI_ASAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DVADIVARI_SANITIZE=ON \
    -DVADIVARI_TEST_BUILD=ON -DVADIVARI_SERVICE_URL="http://127.0.0.1:$VADIVARI_STANDIN_PORT" >/dev/null &&
    cmake --build "$VADIVARI_ASAN_DIR" -j "$(vadivari_jobs)" --target unit_tests
}

VADIVARI_RELEASE_DIR="${VADIVARI_RELEASE_DIR:-$VADIVARI_ROOT/build-release}"

# vadivari_throwaway_key DIR: a minisign key pair made once in DIR, for builds nobody updates; prints the Base64
# of its public-key file.
vadivari_throwaway_key() {
  local dir=$1
  if [ ! -s "$dir/minisign.pub" ]; then
    rm -rf "$dir" && mkdir -p "$dir" && chmod 700 "$dir" &&
      minisign -G -W -p "$dir/minisign.pub" -s "$dir/minisign.key" </dev/null >/dev/null || return 1
  fi
  base64 -w0 "$dir/minisign.pub"
}

# vadivari_build_release: the Release build in VADIVARI_RELEASE_DIR with the service URL and the update key
# taken from VADIVARI_SERVICE_URL and VADIVARI_UPDATER_PUBKEY; its web build goes to a dist folder of its own.
vadivari_build_release() {
  if [[ -z "${VADIVARI_UPDATER_PUBKEY:-}" || "${VADIVARI_SERVICE_URL:-}" != https://* ]]; then
    echo "a release build needs VADIVARI_UPDATER_PUBKEY and an https VADIVARI_SERVICE_URL" >&2
    return 1
  fi
  cmake -S "$VADIVARI_ROOT" -B "$VADIVARI_RELEASE_DIR" -DCMAKE_BUILD_TYPE=Release -DVADIVARI_TEST_BUILD=OFF \
    -DVADIVARI_SERVICE_URL="$VADIVARI_SERVICE_URL" -DVADIVARI_UPDATER_PUBKEY="$VADIVARI_UPDATER_PUBKEY" \
    -DVADIVARI_DIST_DIR="$VADIVARI_RELEASE_DIR/dist" >/dev/null &&
    cmake --build "$VADIVARI_RELEASE_DIR" -j "$(vadivari_jobs)"
}
