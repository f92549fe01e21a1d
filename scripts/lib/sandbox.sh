# shellcheck shell=bash
# Isolated environments for the tests: a private HOME and XDG folders, a private session bus with an unlocked
# keyring, and an X server with a window manager. Nothing touches the real home folder or keyring.

# vadivari_private_home: points HOME and the XDG folders of this shell at a new folder, kept in VADIVARI_SANDBOX.
# Call it directly, not in $(...), or the exports stay in the subshell.
vadivari_private_home() {
  local base
  base=$(mktemp -d /tmp/vadivari-home.XXXXXX)
  # shellcheck disable=SC2034 # read by the caller, which removes the folder at the end
  VADIVARI_SANDBOX="$base"
  mkdir -p "$base/home/Downloads" "$base/data" "$base/config" "$base/cache" "$base/runtime"
  chmod 700 "$base/runtime"
  export HOME="$base/home" XDG_DATA_HOME="$base/data" XDG_CONFIG_HOME="$base/config"
  export XDG_CACHE_HOME="$base/cache" XDG_RUNTIME_DIR="$base/runtime" XDG_DOWNLOAD_DIR="$base/home/Downloads"
  printf 'XDG_DOWNLOAD_DIR="%s"\n' "$base/home/Downloads" >"$base/config/user-dirs.dirs"
}

# vadivari_with_bus CMD...: runs CMD in a private session bus with an unlocked Secret Service keyring.
vadivari_with_bus() {
  dbus-run-session -- bash -c '
    printf "vadivari-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' vadivari-bus "$@"
}

# vadivari_with_display CMD...: runs CMD under a fresh Xvfb with openbox, inside a private bus.
vadivari_with_display() {
  # shellcheck disable=SC2016 # the script is for the inner bash, which expands it
  VADIVARI_ROOT="$VADIVARI_ROOT" xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    source "$VADIVARI_ROOT/scripts/lib/sandbox.sh"
    vadivari_with_bus "$@"
    status=$?
    kill $wm 2>/dev/null
    exit $status' vadivari-display "$@"
}
