#!/usr/bin/env bash
# The installed game and the unpacked .deb run from any folder, on their own
# data (not the build tree's), and the desktop files validate.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

check_runs() {  # prefix label
  local bin="$1/bin/fletcher"
  (cd / && "$bin" --version) | grep -q '^fletcher [0-9]' || fail "$2: --version"
  (cd / && "$bin" --headless --save :memory: --frames 300 --dump "$tmp/d.json") || fail "$2: the run failed"
  python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert d['scene'] == 'menunew', d['scene']" "$tmp/d.json" \
    || fail "$2: did not reach the title menu"
  # A scene taken out of its data cannot be found: it does not fall back on the build tree.
  rm "$1/share/fletcher/scenes/PressDemo.json"
  if (cd / && "$bin" --headless --save :memory: --frames 1 --scene PressDemo >/dev/null 2>&1); then
    fail "$2: found PressDemo outside its own data"
  fi
  echo "ok: $2 runs from / on its own data"
}

# Installed to a prefix, then the prefix moved.
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
check_runs "$tmp/moved" "installed prefix, moved"
for f in share/applications/fletcher.desktop share/metainfo/org.fletcher.Fletcher.metainfo.xml \
         share/icons/hicolor/16x16/apps/fletcher.png share/icons/hicolor/512x512/apps/fletcher.png \
         share/man/man6/fletcher.6; do
  [ -s "$tmp/moved/$f" ] || fail "missing $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/moved/share/applications/fletcher.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$tmp/moved/share/metainfo/org.fletcher.Fletcher.metainfo.xml" >/dev/null \
    || fail "metainfo"
fi
echo "ok: desktop entry, metainfo, icons and manual page"

# The package, unpacked into a scratch root.
(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp"/package/fletcher_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg -x "$deb" "$tmp/root"
check_runs "$tmp/root/usr" "unpacked .deb"
