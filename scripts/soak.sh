#!/usr/bin/env bash
# Drives one process through the lookup flows and the print for a while and shows whether its
# resident memory and open file descriptors stay flat; writes the figures into docs/performance.md:
#
#   scripts/soak.sh [SECONDS]        (default 600)
#
# Builds bench/Soak.cpp in build-bench/ (as scripts/bench.sh does), starts a throwaway PostgreSQL 15
# cluster with the demo database, and runs it. Fails when memory grew by 2 MB or more, or the
# descriptors changed, after the first minute.
set -euo pipefail
source "$(dirname "$0")/common.sh"

BENCH_BUILD=${TREVALIS_BENCH_BUILD:-$TREVALIS_ROOT/build-bench}
seconds=${1:-600}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }

install_packages "${BUILD_PACKAGES[@]}" python3
cmake -S "$TREVALIS_ROOT" -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=g++ -DTREVALIS_BENCHMARKS=ON >/dev/null
cmake --build "$BENCH_BUILD" --target trevalis_soak

samples=$(mktemp)
# The print starts the Java viewer: the tests' recording stand-in, first on PATH, which exits at
# once, and an empty jasperviewer.jar beside the soak for the program to choose it.
viewer=$(mktemp -d)
jar=$BENCH_BUILD/bench/jasperviewer.jar
trap 'rm -rf "$samples" "$viewer" "$jar"' EXIT
cp "$TREVALIS_ROOT/tests/support/java" "$viewer/java"
touch "$jar"
status=0
# A box the soak does not expect waits for a click that never comes: the run fails instead.
PATH="$viewer:$PATH" TREVALIS_JAVA_RECORD="$viewer/argumentos" \
  pg_virtualenv -t -v 15 "$TREVALIS_ROOT/scripts/with-demo-db.sh" \
  timeout $((seconds + 300)) "$BENCH_BUILD/bench/trevalis_soak" "$seconds" | tee "$samples" || status=$?
python3 - "$samples" "$TREVALIS_ROOT/docs/performance.md" "$seconds" <<'PY'
import pathlib, re, sys
samples, page, seconds = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
lines = pathlib.Path(samples).read_text().splitlines()
# Only the samples: a failed run also carries the server's log, whose lines start with a date.
rows = [l.split() for l in lines if re.fullmatch(r"\d+ \d+ \d+", l)]
table = ["| seconds | resident memory | open descriptors |", "|---|---|---|"]
table += [f"| {s} | {int(kb) / 1024:.1f} MB | {fd} |" for s, kb, fd in rows]
start, end = "<!-- soak: written by scripts/soak.sh -->", "<!-- end of soak -->"
section = "\n".join([start,
    f"`scripts/soak.sh {seconds}`: one process, over and over against the demo database: a "
    "product code resolved (`EncontraValor`); the search window over the products opened, two "
    "letters typed, closed with Esc; in the stock position window, a product code typed into its "
    "field and resolved by the binder on Tab, the supplier's \"...\" search opened and closed "
    "with Esc, and \"&Imprimir\" (the viewer started is the tests' stand-in, which exits at once, "
    "a process of its own). Sampled every 10 seconds.", "",
    "Result: " + next((l for l in lines if l.startswith("passes")), "no verdict (the run failed)"),
    ""] + table + [end])
text = page.read_text() if page.exists() else "# Performance\n\n## Soak\n\n" + start + "\n" + end + "\n"
if start in text and end in text:
    text = text[:text.index(start)] + section + text[text.index(end) + len(end):]
else:
    text += "\n## Soak\n\n" + section + "\n"
page.write_text(text)
PY
exit "$status"
