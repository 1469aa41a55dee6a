#!/usr/bin/env bash
# Measures the program against its baselines and writes docs/performance.md:
#
#   scripts/bench.sh [--quick]
#
# Builds the benchmarks in release mode (build-bench/, g++), starts a throwaway PostgreSQL 15
# cluster, loads the demo database at benchmark size (1,000,000 products, 100,000 parties,
# 10,000,000 movements) and, for the viewer, two smaller ones (10,000 and 100,000 products), runs
# every benchmark in bench/ with repetitions interleaved, runs the search keystroke again without
# the search indexes, runs the chain's morning (bench/manha.py, straight and through pgbouncer
# with two pool sizes), and writes the page (the results stay in build-bench/resultados/).
# --quick loads a small database and repeats less: for checking the command, not for figures.
set -euo pipefail
source "$(dirname "$0")/common.sh"

BENCH_BUILD=${TREVALIS_BENCH_BUILD:-$TREVALIS_ROOT/build-bench}

if [ "${1:-}" = --in-cluster ]; then
  shift
  mode=$1 results=$2
  if [ "$mode" = quick ]; then
    sizes=(--products 20000 --parties 2000 --movements 20000)
    repeat=(--benchmark_repetitions=3 --benchmark_min_time=0.05)
    # The viewer's reports, on that one database.
    viewer_sizes=()
    viewer_repeat=(--benchmark_repetitions=2)
    # The morning, short and with fewer sessions, on that database.
    morning=(--database trevalis_bench --seconds 5 --sessions 20 --viewers 4)
  else
    # The viewer's stock report sums the movements: ten a product.
    sizes=(--products 1000000 --parties 100000 --movements 10000000)
    repeat=(--benchmark_repetitions=10)
    viewer_sizes=(10000 100000)
    # A report of a million products takes seconds each time: fewer repetitions.
    viewer_repeat=(--benchmark_repetitions=5)
    # The chain's morning on the viewer's database of 100,000 products: 200 sessions opening and
    # 20 viewers take about a minute and a half a run, twice (straight and through the pooler).
    morning=(--database trevalis_bench_100000 --seconds 30 --sessions 200 --viewers 20)
  fi
  TREVALIS_DEMO_PASSWORD=$(random_password)
  export TREVALIS_DEMO_PASSWORD
  echo "Loading the demo database (${sizes[*]})"
  "$TREVALIS_ROOT/demo/load.sh" "${sizes[@]}" trevalis_bench >/dev/null
  TREVALIS_BENCH_BASES=
  for products in "${viewer_sizes[@]}"; do
    echo "Loading the viewer's demo database of $products products"
    "$TREVALIS_ROOT/demo/load.sh" --products "$products" --parties $((products / 10)) \
      --movements $((products * 10)) "trevalis_bench_$products" >/dev/null
    TREVALIS_BENCH_BASES+="trevalis_bench_$products "
  done
  TREVALIS_BENCH_BASES+=trevalis_bench
  export TREVALIS_BENCH_BASES
  # The preview's find runs on the report of 100,000 products (the benchmark database in --quick).
  if [ "$mode" = full ]; then export TREVALIS_BENCH_BASE_LOCALIZAR=trevalis_bench_100000; fi
  export PGDATABASE=trevalis_bench
  run() {
    "$BENCH_BUILD/bench/trevalis_bench" "${repeat[@]}" \
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
      --benchmark_format=json "$@"
  }
  echo "Running the benchmarks"
  run >"$results/indexed.json"
  # Before the search indexes go: the morning's searches are a site's, indexed.
  echo "Running the chain's morning (straight to the server, then through pgbouncer twice)"
  python3 "$TREVALIS_ROOT/bench/manha.py" "$BENCH_BUILD" "$results/manha.json" "${morning[@]}" \
    >/dev/null
  # A site before the search's indexes: the descriptions' plain order, no trigrams.
  echo "Running the searches without the search indexes"
  psql -qAt -c "drop index pro_prodes_trgm, par_pardes_trgm, pro_prodes_busca, par_pardes_busca" \
    -c "create index pro_prodes on pro (prodes)" -c "create index par_pardes on par (pardes)"
  run --benchmark_filter='Busca' >"$results/unindexed.json"
  echo "Running the viewer's benchmarks"
  "$BENCH_BUILD/bench/trevalis_bench_visualizador" "${viewer_repeat[@]}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$results/visualizador.json"
  echo "Running the preview's benchmarks"
  "$BENCH_BUILD/bench/trevalis_bench_previa" "${viewer_repeat[@]}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$results/previa.json"
  {
    echo "cores=$(nproc)"
    echo "memory=$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo)"
    echo "cpu=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
    echo "load=$(cut -d' ' -f1-3 /proc/loadavg)"
    echo "postgresql=$(psql -qAt -c 'show server_version')"
    echo "qt=$(pkg-config --modversion Qt6Core)"
    echo "os=$(. /etc/os-release && echo "$PRETTY_NAME")"
    echo "mode=$mode"
    echo "sizes=${sizes[*]}"
    echo "repetitions=${repeat[0]#*=}"
    echo "viewer_sizes=${viewer_sizes[*]}"
    echo "viewer_repetitions=${viewer_repeat[0]#*=}"
    echo "morning=${morning[*]}"
  } >"$results/machine.txt"
  exit 0
fi

mode=full
case "${1:-}" in
  --quick) mode=quick ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

install_packages "${BUILD_PACKAGES[@]}" python3
cmake -S "$TREVALIS_ROOT" -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=g++ -DTREVALIS_BENCHMARKS=ON >/dev/null
cmake --build "$BENCH_BUILD" --target trevalis_bench trevalis_bench_visualizador trevalis_bench_previa \
  trevalis_sessao_manha

# Kept after the run, so the page can be written again from them (scripts/performance.py).
results=$BENCH_BUILD/resultados
rm -rf "$results"
mkdir -p "$results"
# The morning's direct run takes its 200 sessions and 20 viewers at once.
pg_virtualenv -t -v 15 -o max_connections=300 "$0" --in-cluster "$mode" "$results"
python3 "$TREVALIS_ROOT/scripts/performance.py" "$results" "$TREVALIS_ROOT/docs/performance.md"
echo "Wrote docs/performance.md"
