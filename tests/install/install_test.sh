#!/usr/bin/env bash
# The installed game and the unpacked packages run from any folder, on their
# own data (never the build tree's), and the desktop files, the manual page
# and the packages pass Debian's checks.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

check_runs() {  # prefix label [bin-folder]
  local bin="$1/${3:-bin}/fletcher"
  (cd / && "$bin" --version) | grep -q '^fletcher [0-9]' || fail "$2: --version"
  (cd / && "$bin" --headless --save :memory: --frames 300 --dump "$tmp/d.json") || fail "$2: the run failed"
  python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert d['scene'] == 'menunew', d['scene']" "$tmp/d.json" \
    || fail "$2: did not reach the title menu"
  # A scene taken out of its data cannot be found: it does not fall back on the build tree.
  rm "$1"/share/fletcher/scenes/PressDemo.json 2>/dev/null || rm "$1"/share/games/fletcher/scenes/PressDemo.json
  if (cd / && "$bin" --headless --save :memory: --frames 1 --scene PressDemo >/dev/null 2>&1); then
    fail "$2: found PressDemo outside its own data"
  fi
  echo "ok: $2 runs from / on its own data"
}

# Installed to a prefix, then the prefix moved.
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
check_runs "$tmp/moved" "installed prefix, moved"
for f in share/applications/org.fletcher.fletcher.desktop share/metainfo/org.fletcher.fletcher.metainfo.xml \
         share/icons/hicolor/16x16/apps/fletcher.png share/icons/hicolor/512x512/apps/fletcher.png \
         share/man/man6/fletcher.6; do
  [ -s "$tmp/moved/$f" ] || fail "missing $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/moved/share/applications/org.fletcher.fletcher.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$tmp/moved/share/metainfo/org.fletcher.fletcher.metainfo.xml" >/dev/null \
    || fail "metainfo"
fi
echo "ok: desktop entry, metainfo, icons and manual page"

# The two packages, unpacked into a scratch root: the program in /usr/games
# finds its data in /usr/share/games/fletcher, run from / and from its own folder.
"$root/scripts/package" "$build" "$tmp/package" >/dev/null
deb=$tmp/package/fletcher_*_$(dpkg --print-architecture).deb
datadeb=$tmp/package/fletcher-data_*_all.deb
dpkg-deb -f $deb Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg-deb -f $deb Depends | grep -q "fletcher-data (= $(dpkg-deb -f $deb Version))" || fail "no exact dependency on the data"
[ "$(dpkg-deb -f $datadeb Architecture)" = all ] && [ "$(dpkg-deb -f $datadeb Multi-Arch)" = foreign ] \
  || fail "fletcher-data is not Architecture: all, Multi-Arch: foreign"
dpkg -x $deb "$tmp/root"
# The program alone, its data package absent: one clear line, status 2, and no
# fallback into the build tree it came from.
status=0
(cd / && "$tmp/root/usr/games/fletcher" --headless --save :memory: --frames 1 >"$tmp/out" 2>"$tmp/err") || status=$?
[ "$status" = 2 ] || fail "without its data: status $status, not 2"
[ "$(grep -c . "$tmp/err")" = 1 ] && grep -q "no game data found" "$tmp/err" || fail "without its data: $(cat "$tmp/err")"
echo "ok: without fletcher-data it says so in one line and exits 2"
dpkg -x $datadeb "$tmp/root"
[ -x "$tmp/root/usr/games/fletcher" ] && [ -f "$tmp/root/usr/share/games/fletcher/scenes/build.json" ] || fail "layout"
(cd "$tmp/root/usr/games" && ./fletcher --headless --save :memory: --frames 300 --dump "$tmp/g.json") || fail "run from /usr/games"
python3 -c "import json,sys; assert json.load(open(sys.argv[1]))['scene'] == 'menunew'" "$tmp/g.json" || fail "from /usr/games"
check_runs "$tmp/root/usr" "unpacked packages" games
# Debian's own checks, where they are installed.
# (A sanitizer build is not what is shipped: its binary lacks the hardening.)
if command -v lintian >/dev/null && ! grep -q '^FLETCHER_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  lintian --info --pedantic $deb $datadeb 2>&1 | grep -v "running with root privileges" >"$tmp/lintian" || true
  if grep -q "^[EW]:" "$tmp/lintian"; then fail "lintian: $(cat "$tmp/lintian")"; fi
  echo "ok: lintian reports no error and no warning"
fi
if command -v mandoc >/dev/null; then
  zcat "$tmp/root/usr/share/man/man6/fletcher.6.gz" | mandoc -T lint -W warning || fail "mandoc lint"
  echo "ok: the manual page has no mandoc warning"
fi
