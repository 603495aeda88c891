#!/usr/bin/env bash
# The .deb CPack makes from the build folder passes lintian with no error or warning.
#   debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$build"
cpack -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/sundown_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "the package's dependencies were not computed"; exit 1; }
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1
fi
echo "debian package: ok"
