#!/usr/bin/env bash
# The two .debs CPack makes from the build folder (the game, the rating server) pass
# lintian with no error or warning.
#   debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$build"
cpack -G DEB -B "$out" >/dev/null
game=$(ls "$out"/sundown_*.deb)
server=$(ls "$out"/sundown-rating-server_*.deb)
dpkg-deb -f "$game" Depends | grep -q libsdl2 || { echo "the game's dependencies were not computed"; exit 1; }
# Listings read whole first: grep -q stopping early would break dpkg-deb's pipe.
server_files=$(dpkg-deb -c "$server")
game_files=$(dpkg-deb -c "$game")
grep -q "usr/bin/sundown-rating-server" <<<"$server_files" || { echo "the server package has no server"; exit 1; }
if grep -q "sundown-rating-server" <<<"$game_files"; then echo "the game's package carries the server"; exit 1; fi
if command -v lintian >/dev/null; then
  for deb in "$game" "$server"; do
    lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
    lintian --fail-on error,warning "$deb" >/dev/null 2>&1
  done
fi
echo "debian package: ok"
