#!/bin/sh
# run_without_keyring.sh CMD...: runs CMD on a private session bus of its own whose keyring was never unlocked
# (the Secret Service starts on demand with no login collection), in a throwaway home, without a display so that
# no unlock prompt can open.
set -eu
home=$(mktemp -d /tmp/vadivari-nokeyring.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/runtime"
chmod 700 "$home/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" \
  dbus-run-session -- "$@"
