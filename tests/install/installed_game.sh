#!/usr/bin/env bash
# The installed game stands on its own. Installed into a folder of its own (DESTDIR), with
# the source and build trees hidden under empty folders, it plays
# tests/driver/run_classic.script headless from another folder; the backend and the
# desktop entry are installed beside it. With its data folder gone it stops before any
# window opens, with one error line naming the folder, and exit code 1.
#   installed_game.sh CMAKE BUILD_DIR SOURCE_DIR
# The trees are hidden in a mount namespace of the test's own, so this needs root and
# unshare; without them it says why and skips (exit code 77).
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 CMAKE BUILD_DIR SOURCE_DIR" >&2
  exit 2
fi
cmake=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)

skip() {
  echo "SKIP: $1"
  exit 77
}

if [ "${CAPY_TREES_HIDDEN:-}" != 1 ]; then
  [ "$(id -u)" -eq 0 ] || skip "needs root to hide the source and build trees"
  command -v unshare >/dev/null || skip "needs unshare"
  unshare -m true 2>/dev/null || skip "cannot make a private mount namespace here"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
  }
  cp "$source/tests/driver/run_classic.script" "$work/"
  CAPY_TREES_HIDDEN=1 CAPY_WORK=$work unshare -m --propagation private "$0" "$@"
  exit $?
fi

work=$CAPY_WORK
root=$work/root
fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.out "$work"/*.err; do
    [ -f "$log" ] && { echo "--- $log:" >&2; tail -20 "$log" >&2; }
  done
  exit 1
}

for file in usr/bin/capybara usr/bin/capybara-backend usr/share/capybara-tofu/ItemData.json \
  usr/share/capybara-tofu/figures/capybara.json usr/share/capybara-tofu/backend/config.json \
  usr/share/capybara-tofu/AudioClip usr/share/capybara-tofu/Themes usr/share/applications/capybara-tofu.desktop \
  usr/share/icons/hicolor/64x64/apps/capybara-tofu.png; do
  [ -e "$root/$file" ] || fail "cmake --install did not install $file"
done
[ -z "$(find "$root" -name '*.stamp')" ] || fail "build stamps were installed"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/capybara-tofu.desktop" || fail "the desktop entry is not valid"
fi

# Hide both trees (the build tree may lie inside the source tree or elsewhere).
for tree in "$source" "$build"; do
  [ -d "$tree" ] || continue
  mount -t tmpfs -o size=1m tmpfs "$tree" || skip "cannot mount over $tree"
done
[ ! -e "$source/tests" ] && [ ! -e "$build/CMakeCache.txt" ] || fail "the trees are still visible"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset CAPYBARA_ASSETS
mkdir "$work/elsewhere" "$work/data"
cd "$work/elsewhere" || fail "cannot enter $work/elsewhere"

"$root/usr/bin/capybara-backend" --help >"$work/backend-help.out" 2>"$work/backend-help.err" ||
  fail "capybara-backend --help failed"
timeout 600 "$root/usr/bin/capybara" --headless --scene Gameplay --data-dir "$work/data" --script "$work/run_classic.script" \
  >"$work/classic.out" 2>"$work/classic.err" || fail "the installed game did not pass run_classic.script (exit $?)"
if grep -E "is missing|missing:|cannot|Cannot" "$work/classic.err"; then
  fail "the installed game misses some of its files"
fi
echo "the installed game passed run_classic.script with the trees hidden"

# Without its data folder: no window, one line, exit code 1. Given a display driver that
# can open a window, it must still not get that far.
mv "$root/usr/share/capybara-tofu" "$root/usr/share/capybara-tofu.away"
timeout 60 "$root/usr/bin/capybara" --data-dir "$work/data" >"$work/missing.out" 2>"$work/missing.err"
code=$?
[ $code -eq 1 ] || fail "without its data the game exited with $code, expected 1"
[ "$(wc -l <"$work/missing.err")" -eq 1 ] || fail "expected exactly one error line without the data"
grep -q "/usr/share/capybara-tofu" "$work/missing.err" || fail "the error line does not name the folder looked in"
[ ! -s "$work/missing.out" ] || fail "standard output is not empty"
cat "$work/missing.err"

# A data folder missing one catalogue names it.
mv "$root/usr/share/capybara-tofu.away" "$root/usr/share/capybara-tofu"
rm "$root/usr/share/capybara-tofu/ShopData.json"
timeout 60 "$root/usr/bin/capybara" --headless --data-dir "$work/data" >"$work/catalogue.out" 2>"$work/catalogue.err"
code=$?
[ $code -eq 1 ] || fail "without ShopData the game exited with $code, expected 1"
[ "$(wc -l <"$work/catalogue.err")" -eq 1 ] || fail "expected exactly one error line without ShopData"
grep -q "catalogue ShopData" "$work/catalogue.err" || fail "the error line does not name the catalogue"
cat "$work/catalogue.err"
