#!/usr/bin/env bash
# Opens the window on the demo database (PG* variables and the demo login set by
# with-demo-db.sh). Without a display it runs under Xvfb, saves a screenshot and ends.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# Built here from the environment, so the password is on no command line but the program's own
# (which masks it once read).
arguments=("${PGHOST:-localhost}" "${PGPORT:-5432}" "$TREVALIS_DEMO_USER"
  "$TREVALIS_DEMO_PASSWORD" "$TREVALIS_DEMO_DATABASE" 1 1)
program=$TREVALIS_BUILD/trevalis
screenshot=$TREVALIS_BUILD/demo-screenshot.png

if [ "${1:-}" = --under-xvfb ]; then
  "$program" "${arguments[@]}" &
  window=$!
  sleep 4
  "$TREVALIS_BUILD/trevalis-screenshot" "$screenshot"
  kill "$window"
  wait "$window" 2>/dev/null || true
  exit 0
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "${arguments[@]}"
fi

echo "No display found: running the window under a virtual display (Xvfb) for a screenshot."
# The virtual screen is the window's size, so the screenshot shows the window alone.
xvfb-run -a -s "-screen 0 946x430x24" "$0" --under-xvfb
echo "Screenshot: $screenshot"
