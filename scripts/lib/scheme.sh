# shellcheck shell=bash
# Registers a build as the handler of kelvadore: links in the user's own XDG folders, so that the browser's last
# step of the sign-in reaches the program being run: a desktop entry naming the build's executable in
# $XDG_DATA_HOME/applications, made the scheme's default through xdg-mime (the install helper's script mode).

vadivari_register_scheme() {
  local executable="$1"
  local data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
  local config_home="${XDG_CONFIG_HOME:-$HOME/.config}"
  if [[ "$executable" != /* || ! -x "$executable" ]]; then
    echo "The program to register is missing or not executable: $executable" >&2
    return 1
  fi
  cmake -DVADIVARI_EXECUTABLE="$executable" -DVADIVARI_XDG_DATA_HOME="$data_home" \
    -DVADIVARI_XDG_CONFIG_HOME="$config_home" -P "$VADIVARI_ROOT/cmake/Install.cmake" >/dev/null
}
