#!/usr/bin/env bash
# Runs the shell's benchmarks (bench/shell/run.mjs), under a fresh Xvfb with openbox when there is no display.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -n "${DISPLAY:-}" ]]; then
  exec node "$here/run.mjs" "$@"
fi
# shellcheck disable=SC2016 # the script is for the inner bash, which expands it
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  node "$0" "$@"
  status=$?
  kill $wm 2>/dev/null
  exit $status' "$here/run.mjs" "$@"
