#!/usr/bin/env bash
# Runs the program on the demo database: installs what is missing, builds, starts a private
# PostgreSQL 15 cluster with the demo data and opens the window with that database's seven
# arguments. The cluster is removed when the window closes.
set -euo pipefail
source "$(dirname "$0")/common.sh"

packages=("${BUILD_PACKAGES[@]}")
[ -n "${DISPLAY:-}" ] || packages+=(xvfb xauth)
install_packages "${packages[@]}"
# The program, the viewer and the screenshot tool: no tests, no benchmarks.
build_project "$TREVALIS_BUILD" -DBUILD_TESTING=OFF
exec pg_virtualenv -t -v 15 "$TREVALIS_ROOT/scripts/with-demo-db.sh" \
  "$TREVALIS_ROOT/scripts/open-window.sh"
