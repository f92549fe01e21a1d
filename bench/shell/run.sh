#!/usr/bin/env bash
# Runs the shell's benchmarks (bench/shell/run.mjs; with --first-send, bench/shell/firstSend.mjs; with --typing,
# bench/shell/typing.mjs; with --memory-switches, bench/shell/memorySwitches.mjs; with --long-reply,
# bench/shell/longReply.mjs; with --stalls, bench/shell/frameStalls.mjs; with --reading-up, bench/shell/readingUp.mjs)
# in a private home and a private session bus with an unlocked keyring (the real program keeps its session there),
# under a fresh Xvfb with openbox when there is no display.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
VADIVARI_ROOT="$(cd "$here/../.." && pwd)"
export VADIVARI_ROOT
# shellcheck source=scripts/lib/sandbox.sh
source "$VADIVARI_ROOT/scripts/lib/sandbox.sh"
script="$here/run.mjs"
if [[ "${1:-}" == "--first-send" ]]; then
  script="$here/firstSend.mjs"
  shift
elif [[ "${1:-}" == "--typing" ]]; then
  script="$here/typing.mjs"
  shift
elif [[ "${1:-}" == "--memory-switches" ]]; then
  script="$here/memorySwitches.mjs"
  shift
elif [[ "${1:-}" == "--long-reply" ]]; then
  script="$here/longReply.mjs"
  shift
elif [[ "${1:-}" == "--stalls" ]]; then
  script="$here/frameStalls.mjs"
  shift
elif [[ "${1:-}" == "--reading-up" ]]; then
  script="$here/readingUp.mjs"
  shift
fi
# The stand-in listens where the test build looks for it.
port=$(sed -n 's|^VADIVARI_SERVICE_URL:[A-Z]*=http://127\.0\.0\.1:\([0-9]*\)$|\1|p' \
  "${VADIVARI_BUILD_DIR:-$VADIVARI_ROOT/build}/CMakeCache.txt" 2>/dev/null || true)
export VADIVARI_STANDIN_PORT="${port:-${VADIVARI_STANDIN_PORT:-37519}}"
vadivari_private_home
trap 'rm -rf "$VADIVARI_SANDBOX"' EXIT
if [[ -n "${DISPLAY:-}" ]]; then
  vadivari_with_bus node "$script" "$@"
else
  vadivari_with_display node "$script" "$@"
fi
