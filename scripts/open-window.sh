#!/usr/bin/env bash
# Opens the window on the demo database (PG* variables and the demo login set by
# with-demo-db.sh). Without a display it runs the window, then the report viewer's preview, under
# Xvfb, saves a screenshot of each and ends.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# Built here from the environment, so the password is on no command line but the program's own
# (which masks it once read).
arguments=("${PGHOST:-localhost}" "${PGPORT:-5432}" "$TREVALIS_DEMO_USER"
  "$TREVALIS_DEMO_PASSWORD" "$TREVALIS_DEMO_DATABASE" 1 1)
program=$TREVALIS_BUILD/trevalis
screenshot=$TREVALIS_BUILD/demo-screenshot.png
preview_screenshot=$TREVALIS_BUILD/demo-visualizacao.png

# Runs a command in the background, waits for its window and saves the display to $1 (cut to $2,
# WIDTHxHEIGHT, when given).
screenshot_of() {
  local file=$1 size=$2
  shift 2
  "$@" &
  local window=$!
  sleep 4
  "$TREVALIS_BUILD/trevalis-screenshot" "$file" ${size:+"$size"}
  kill "$window"
  wait "$window" 2>/dev/null || true
}

# The stock of every product in the report viewer's preview, started as the window's Imprimir
# starts it: the session in the environment, here the demo's read-only login.
preview() {
  export PGUSER=$TREVALIS_DEMO_USER PGPASSWORD=$TREVALIS_DEMO_PASSWORD
  exec "$TREVALIS_BUILD/trevalis-visualizador" Zelmora "$TREVALIS_BUILD/relatorios/zl_trevalis_novo" \
    VIS N "P_DTDE=$(date +%F)" P_USU=1
}

case "${1:-}" in
  --under-xvfb)
    screenshot_of "$screenshot" "" "$program" "${arguments[@]}"
    exit 0
    ;;
  --preview-under-xvfb)
    screenshot_of "$preview_screenshot" 900x900 preview
    exit 0
    ;;
esac

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "${arguments[@]}"
fi

echo "No display found: running the window under a virtual display (Xvfb) for a screenshot."
# The virtual screen is the window's size, so the screenshot shows the window alone.
xvfb-run -a -s "-screen 0 946x430x24" "$0" --under-xvfb
echo "Screenshot: $screenshot"
# The preview takes 9/10 of the screen's height: the screenshot keeps the window's part.
xvfb-run -a -s "-screen 0 900x1000x24" "$0" --preview-under-xvfb
echo "Screenshot of the report preview: $preview_screenshot"
