#!/usr/bin/env bash
# Fuzzes every target for SECONDS each (default 60), one after the other:
#
#   scripts/fuzz.sh [SECONDS]
#
# Installs what is missing and builds the sanitized build first. Each target starts from its seed
# corpus (fuzz/corpus/<target>, never written to) and what earlier runs found
# (build-san/fuzz/found/<target>); an input that fails a target is saved to
# build-san/fuzz/findings/ and ends the script with an error once every target has run.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds=${1:-60}
install_packages "${BUILD_PACKAGES[@]}"
build_sanitized
# The sanitizer settings of the test run.
set -a
source "$TREVALIS_SANITIZE_BUILD/sanitizers.env"
set +a

findings=$TREVALIS_SANITIZE_BUILD/fuzz/findings
mkdir -p "$findings"
status=0
for source in "$TREVALIS_ROOT"/fuzz/*Fuzz.cpp; do
  target=$(basename "$source" .cpp)
  found=$TREVALIS_SANITIZE_BUILD/fuzz/found/$target
  mkdir -p "$found"
  echo "== $target: $seconds s"
  "$TREVALIS_SANITIZE_BUILD/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$found" "$TREVALIS_ROOT/fuzz/corpus/$target" ||
    status=1
done
exit $status
