#!/usr/bin/env bash
# Writes docs/maps-<N>.png: a moment of an autopilot race on the first stage of each map.
set -euo pipefail
cd "$(dirname "$0")/../.."
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
for map in 1 2 3 4 5 6; do
  printf 'set pref int CurrentMap %s\nscene Map%s\nautopilot on\nwait %s\nscreenshot docs/maps-%s.png\n' \
    "$map" "$map" "${WAIT:-10}" "$map" |
    SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null build/sundown --headless --seed 1 --lang en --script - \
      --store "$store/map$map.sqlite" > /dev/null
done
