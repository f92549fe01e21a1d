# shellcheck shell=bash
# Installs what the build and the tests need and is missing. Debian packages only, npm packages from the lock file.

VADIVARI_APT_PACKAGES=(
  # build
  cmake g++ make pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libsodium-dev nlohmann-json3-dev
  libcurl4-openssl-dev libsecret-1-dev libx11-dev libgtest-dev libgmock-dev libicu-dev nodejs npm
  # display, window manager, session bus and keyring for the tests and the local run
  xvfb xauth openbox xdotool x11-utils wmctrl dbus dbus-x11 at-spi2-core gnome-keyring libsecret-tools trayer
  # ps and pgrep: the local run's clean-up and the shell tests' look at the program's processes
  procps
  # browser and shell end-to-end tests
  chromium webkit2gtk-driver fonts-dejavu-core
  # the path-confinement fuzzer (libFuzzer comes with clang)
  clang-14 libclang-rt-14-dev
  # the coding agent's searches in a Git project, and their tests
  git
  # updater signatures cross-check, screenshots
  minisign imagemagick
  # the certificate of the task browser's HTTPS fixture sites, made at test time
  openssl
  # lint checks and the Debian package's checks
  clang-format-14 clang-tidy-14 shellcheck lintian desktop-file-utils
)

vadivari_install_packages() {
  local missing=()
  local pkg
  for pkg in "${VADIVARI_APT_PACKAGES[@]}"; do
    # node may come from outside Debian on a developer machine; then nodejs/npm need not be installed.
    if [[ "$pkg" == nodejs || "$pkg" == npm ]] && command -v "${pkg/nodejs/node}" >/dev/null 2>&1; then
      continue
    fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages need root: apt-get install ${missing[*]}" >&2
    return 1
  fi
  if [[ ! -f /var/lib/apt/vadivari-updated ]]; then
    apt-get update -qq && touch /var/lib/apt/vadivari-updated
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

vadivari_install_web() {
  local web="$VADIVARI_ROOT/web"
  # npm ci only when the lock file changed since the last install.
  if [[ ! -f "$web/node_modules/.package-lock.json" || "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]]; then
    # A connection the registry drops midway fails the whole install: try again, twice at most.
    local attempt
    for attempt in 1 2 3; do
      (cd "$web" && npm ci --no-audit --no-fund --loglevel=error) && return 0
      ((attempt < 3)) && echo "npm ci failed, trying again" >&2 && sleep 5
    done
    return 1
  fi
}
