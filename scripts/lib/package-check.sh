#!/usr/bin/env bash
# package-check.sh DEB: what the package holds and depends on (dpkg-deb -c / -I), then the package unpacked into
# a throw-away root (dpkg -x): an executable program and a desktop entry that names its installed path and
# handles the kelvadore: scheme; then lintian.
set -euo pipefail
deb=$1
fail() {
  echo "package: $*" >&2
  exit 1
}

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vadivari ./usr/share/applications/ai.kelvadore.chat.desktop \
  ./usr/share/icons/hicolor/32x32/apps/ai.kelvadore.chat.png \
  ./usr/share/icons/hicolor/128x128/apps/ai.kelvadore.chat.png \
  ./usr/share/icons/hicolor/256x256/apps/ai.kelvadore.chat.png; do
  grep -q " $path\$" <<<"$contents" || fail "missing $path"
done
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
# Read off the executable by dpkg-shlibdeps: the libraries it links must be there, each once.
for lib in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libsecret-1-0 libsodium23 libcurl4 libbrotli1 libx11-6; do
  grep -Eq "(^|, )$lib( |,|\$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
[[ -x "$root/usr/bin/vadivari" ]] || fail "usr/bin/vadivari is not executable"
entry="$root/usr/share/applications/ai.kelvadore.chat.desktop"
grep -qx 'Exec=/usr/bin/vadivari %u' "$entry" || fail "the desktop entry does not start /usr/bin/vadivari: $(grep '^Exec=' "$entry")"
grep -qx 'MimeType=x-scheme-handler/kelvadore;' "$entry" || fail "the desktop entry does not handle kelvadore:"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry"
fi
# Debian's own checks of the package: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
    fail "lintian found errors or warnings"
fi
echo "package $deb: contents, dependencies and desktop entry as expected"
