#!/usr/bin/env bash
# Runs the whole test suite from nothing: installs what is missing, builds it under
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails its test), starts a throwaway
# PostgreSQL 15 cluster with the demo database, runs ctest (every fuzz target over its seed corpus
# included), and drops the cluster.
set -euo pipefail
source "$(dirname "$0")/common.sh"

install_packages "${BUILD_PACKAGES[@]}"
build_sanitized
# pg_virtualenv creates the cluster as the right user (also when we are root; -t keeps it in a
# private folder, so runs never collide), exports the PG* variables of its superuser to the
# command, and removes the cluster when the command ends.
exec pg_virtualenv -t -v 15 "$TREVALIS_ROOT/scripts/with-demo-db.sh" \
  ctest --test-dir "$TREVALIS_SANITIZE_BUILD" --output-on-failure "$@"
