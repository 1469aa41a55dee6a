#!/usr/bin/env bash
# Opens the window on the demo database (PG* variables and the demo login set by
# with-demo-db.sh). Without a display it runs under Xvfb, saves a screenshot and ends.
set -euo pipefail
source "$(dirname "$0")/common.sh"

arguments=("${PGHOST:-localhost}" "${PGPORT:-5432}" "$TREVALIS_DEMO_USER"
  "$TREVALIS_DEMO_PASSWORD" "$TREVALIS_DEMO_DATABASE" 1 1)
program=$TREVALIS_BUILD/trevalis

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "${arguments[@]}"
fi

echo "No display found: running the window under a virtual display (Xvfb) for a screenshot."
screenshot=$TREVALIS_BUILD/demo-screenshot.png
export TREVALIS_SCREENSHOT=$screenshot
# The virtual screen is the window's size, so the screenshot shows the window alone.
xvfb-run -a -s "-screen 0 946x430x24" bash -c '
  "$0" "$@" &
  window=$!
  sleep 4
  "$(dirname "$0")/trevalis-screenshot" "$TREVALIS_SCREENSHOT"
  kill "$window"
  wait "$window" 2>/dev/null || true
' "$program" "${arguments[@]}"
echo "Screenshot: $screenshot"
