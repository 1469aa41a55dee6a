#!/usr/bin/env bash
# Inside a throwaway cluster (PG* variables set): loads the demo database, then runs the given
# command with PGDATABASE pointing at it and the read-only role's login in the environment.
set -euo pipefail
source "$(dirname "$0")/common.sh"

export TREVALIS_DEMO_DATABASE=trevalis_demo
export TREVALIS_DEMO_USER=trevalis_leitura
TREVALIS_DEMO_PASSWORD=$(random_password)
export TREVALIS_DEMO_PASSWORD
"$TREVALIS_ROOT/demo/load.sh" "$TREVALIS_DEMO_DATABASE" >/dev/null
export PGDATABASE=$TREVALIS_DEMO_DATABASE
"$@"
