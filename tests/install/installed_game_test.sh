#!/usr/bin/env bash
# The installed game: every file a desktop expects is in place, the game runs from
# another working directory on the data under its own prefix, and the desktop entry
# and AppStream metadata pass their validators.
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" --component game >/dev/null
for file in games/sundown share/sundown/scenes/build.json share/applications/net.sundownrun.SundownRun.desktop \
            share/metainfo/net.sundownrun.SundownRun.metainfo.xml share/man/man6/sundown.6.gz \
            share/doc/sundown/copyright share/icons/hicolor/16x16/apps/sundown.png \
            share/icons/hicolor/256x256/apps/sundown.png; do
  [ -e "$stage/usr/$file" ] || { echo "not installed: $file"; exit 1; }
done

printf 'until scene Menu 5\nquit\n' > "$stage/script.txt"
cd "$stage"
env -u SUNDOWN_DATA SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null \
  "$stage/usr/games/sundown" --headless --script script.txt --store "$stage/prefs.sqlite" > first.jsonl
grep -q '"event":"scene","name":"Menu"' first.jsonl || { echo "the installed game did not reach the menu"; exit 1; }

# Proof that it reads the installed data, not the build tree's: a text changed in the
# installed English table shows in the start scene.
sed -i 's/"start.loading": "[^"]*"/"start.loading": "Installed data"/' "$stage/usr/share/sundown/strings/en.json"
printf 'wait 0.2\nexpect text LoadingLabel "Installed data"\nquit\n' > "$stage/check.txt"
env -u SUNDOWN_DATA SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null LANG=C LC_ALL=C \
  "$stage/usr/games/sundown" --headless --script check.txt --store "$stage/prefs.sqlite" > second.jsonl \
  || { echo "the installed game did not show the installed texts"; cat second.jsonl; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/net.sundownrun.SundownRun.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/usr/share/metainfo/net.sundownrun.SundownRun.metainfo.xml" >/dev/null
fi
echo "installed game: ok"
