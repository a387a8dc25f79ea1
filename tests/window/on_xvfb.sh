#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own, on Qt's xcb platform: for the tests whose
# input comes from outside the program, as a user's does (xdotool).
set -euo pipefail
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps test)" >&2; exit 1; }
done
scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for ((tries = 0; tries < 100; tries++)); do
  [[ -s $scratch/display ]] && break
  sleep 0.05
done
[[ -s $scratch/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$scratch/display") QT_QPA_PLATFORM=xcb "$@"
