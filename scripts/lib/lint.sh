#!/usr/bin/env bash
# lint.sh [BUILD_DIR]: the checks that keep the tree's rules, each with zero warnings: clang-format over every
# native file, clang-tidy over src/ and tools/ from BUILD_DIR's compile_commands.json (default build/), shellcheck
# over the shell scripts, and the web lint when web/package.json has one. One line per check; non-zero on any
# finding.
# shellcheck disable=SC2317 # the checks below are called through check()
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"
status=0

check() {
  local name=$1
  shift
  if "$@"; then
    echo "lint $name: clean"
  else
    echo "lint $name: FAILED"
    status=1
  fi
}

native_files() { git -C "$root" ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.c'; }

shell_files() {
  git -C "$root" ls-files -z -- '*.sh' 'scripts/*' '.ci/run' |
    while IFS= read -r -d '' file; do
      # scripts/ holds only shell scripts; elsewhere the name says so.
      [[ -f "$root/$file" ]] && printf '%s\0' "$file"
    done
}

clang_format() {
  (cd "$root" && native_files | xargs -0 -r -n 50 -P "$jobs" clang-format-14 --dry-run -Werror)
}

clang_tidy() {
  if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "no $build/compile_commands.json: build first (scripts/lib/build.sh)" >&2
    return 1
  fi
  # Only our own sources: the generated files under the build folder are left out, and so are the files that
  # include lib/startup.hpp: clang 14 has no __builtin_source_location, so it cannot parse std::source_location.
  local files
  mapfile -t files < <(cd "$root" && git ls-files -- 'src/*.cpp' 'tools/*.cpp' |
    grep -vxF -e src/lib/startup.cpp -e src/lib/setup.cpp -e src/lib/shell.cpp | sed "s|^|$root/|")
  run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "${files[@]}" >"$build/clang-tidy.log" 2>&1
  local rc=$?
  grep -E '(warning|error):' "$build/clang-tidy.log" | sort -u
  return "$rc"
}

shell_check() {
  (cd "$root" && shell_files | xargs -0 -r shellcheck -x)
}

web_lint() {
  if ! (cd "$root/web" && node -e 'process.exit(require("./package.json").scripts?.lint ? 0 : 1)'); then
    echo "web/package.json has no lint script yet" >&2
    return 0
  fi
  (cd "$root/web" && npm run --silent lint)
}

check clang-format clang_format
check clang-tidy clang_tidy
check shellcheck shell_check
check web web_lint
exit $status
