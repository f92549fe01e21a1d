#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the path-confinement and address-policy fuzzers with clang into build-fuzz/ and runs it for that many
# seconds (default 30; 600 is the long run on demand). Exits non-zero when the build fails or an input breaks
# confinement; that input is kept in build-fuzz/findings/ and replays with
#   build-fuzz/resolve_in_project_fuzzer build-fuzz/findings/<file>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds=${1:-30}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz.sh [seconds]" >&2
  exit 2
fi

# The compiler must match the installed libFuzzer runtime (libclang-rt-14-dev).
cxx=${VADIVARI_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
if [[ -z $cxx ]]; then
  echo "fuzz.sh: clang++ not found (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi

build="$root/build-fuzz"
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

# New inputs go to build-fuzz/corpus; the seeds in the tree are only read. The fuzzer's folder tree lives in a
# scratch folder that goes away even when the run ends on a finding.
mkdir -p "$build/corpus" "$build/findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
TMPDIR="$scratch" "$build/resolve_in_project_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -max_len=1024 -print_final_stats=1 \
  -dict="$root/tests/fuzz/resolve.dict" -artifact_prefix="$build/findings/" \
  "$build/corpus" "$root/tests/fuzz/corpus"

# The task browser's address policy, for the same time.
mkdir -p "$build/url-corpus"
"$build/check_url_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$build/findings/url-" "$build/url-corpus" "$root/tests/fuzz/url-corpus"
