#!/usr/bin/env python3
"""Writes docs/performance.md from the results of scripts/bench.sh.

    performance.py RESULTS_DIR PAGE

RESULTS_DIR holds machine.txt and the Google Benchmark JSON of the run with the search indexes
(indexed.json), of the keystroke without them (unindexed.json) and of the viewer's reports
(visualizador.json), and the chain's morning (manha.json, from bench/manha.py). The page's soak
section, which
scripts/soak.sh writes, is kept as it is.
"""
import json
import pathlib
import sys

SOAK_START = "<!-- soak: written by scripts/soak.sh -->"
SOAK_END = "<!-- end of soak -->"



class Seconds(float):
    """A goal on the program's own median time rather than on its ratio to the baseline."""


# (what, program benchmark, baseline benchmark, goal as the highest ratio or as Seconds, file of
# each)
GOALS = [
    ("start-up to the window shown, connection and nine lookups bound",
     "PartidaComJanela", "PartidaJanelaVazia", 1.5, "indexed", "indexed"),
    ("leaving a code field: one resolution (`EncontraValor`, description written)",
     "ResolucaoAoSair", "ResolucaoPorLibpq", 1.1, "indexed", "indexed"),
    ("one-row `EncontraValor`",
     "EncontraValorUmaLinha", "PQexecParamsUmaLinha", 1.1, "indexed", "indexed"),
    ("one keystroke in the search window, grid told of the rows (painted after the handler)",
     "TeclaSemPintura", "TeclaConsultaPorLibpq", 1.2, "indexed", "indexed"),
    ("one keystroke in the search window, visible rows painted at once",
     "TeclaNaJanela", "TeclaConsultaPorLibpq", 1.2, "indexed", "indexed"),
    ("opening the multi-select list of 100,000 rows",
     "AberturaListaAvancada", "ListaPorLibpq", 1.3, "indexed", "indexed"),
    ("reading 1,000,000 rows through the data layer",
     "LeituraPorTFDQuery", "LeituraPorLibpq", 1.3, "indexed", "indexed"),
    ("opening 1,000,000 rows through the data layer",
     "AberturaPorTFDQuery", "AberturaPorLibpq", None, "indexed", "indexed"),
    ("search on product descriptions (`%ZERO%PEPSI%`), search indexes (baseline: without)",
     "BuscaProdutosPorLibpq", "BuscaProdutosPorLibpq", 0.2, "indexed", "unindexed"),
    ("search on party descriptions (`%GIRASSOL%`), search indexes (baseline: without)",
     "BuscaParceirosPorLibpq", "BuscaParceirosPorLibpq", None, "indexed", "unindexed"),
    ("viewer: stock report of 10,000 products to .xlsx, whole process (baseline: its bare query)",
     "VisualizadorXlsx_10000", "ConsultaPorLibpq_10000", None, "visualizador", "visualizador"),
    ("viewer: the same, 100,000 products",
     "VisualizadorXlsx_100000", "ConsultaPorLibpq_100000", None, "visualizador", "visualizador"),
    ("viewer: the same, 1,000,000 products",
     "VisualizadorXlsx_1000000", "ConsultaPorLibpq_1000000", 1.3, "visualizador", "visualizador"),
    ("viewer: stock by product and company of 1,000,000 products to .xlsx, over 1,048,576 lines "
     "and so on several sheets, whole process (baseline: its bare query)",
     "VisualizadorXlsxPorEmpresa_1000000", "ConsultaPorEmpresaPorLibpq_1000000", None,
     "visualizador", "visualizador"),
    ("viewer: stock report of 100,000 products to .docx, whole process (baseline: its bare query)",
     "VisualizadorDocx_100000", "ConsultaPorLibpq_100000", None, "visualizador", "visualizador"),
    ("viewer: stock report of 100,000 products to .pdf, whole process (baseline: its bare query)",
     "VisualizadorPdf_100000", "ConsultaPorLibpq_100000", 6.0, "visualizador", "visualizador"),
    ("preview of all products: page 1 shown (baseline: the fastest plan's rows of page 1 through "
     "libpq)", "PreviaPrimeiraPagina", "PrimeirasLinhasPorLibpq", Seconds(0.3), "previa", "previa"),
    ("preview of all products by product and company: page 1 shown (baseline: the fastest plan's "
     "rows of page 1 through libpq)", "PreviaPrimeiraPaginaPorEmpresa",
     "PrimeirasLinhasPorEmpresaPorLibpq", Seconds(0.3), "previa", "previa"),
    ("preview of all products: the last page shown, every page laid out (baseline: the same "
     "preview reading the files' SQL, as before it had a form of its own)", "PreviaUltimaPagina",
     "PreviaUltimaPaginaFormaArquivo", 2.0, "previa", "previa"),
    ("preview: moving to page 10,000, read from disk and painted (baseline: painting it alone)",
     "PreviaIrParaPagina/10000", "PreviaPintarPagina/10000", None, "previa", "previa"),
    ("preview of 100,000 products: Enter in the find bar to the first match, on the last page, "
     "shown (baseline: every page read back from the page file once)",
     "PreviaLocalizarUltimaPagina", "PreviaLerPaginas", 2.0, "previa", "previa"),
]

# Memory figures, reported by a benchmark as counters: (what, benchmark, counter, baseline counter,
# goal).
MEMORY = [
    ("peak memory with the 100,000-row multi-select list open",
     "AberturaListaAvancada", "memoria_bytes", "pgresult_bytes", 1.5),
]

# The viewer's peak memory as its reports grow: (what, benchmark, baseline benchmark, goal as the
# highest ratio of their peaks, the counter pico_bytes).
VIEWER_MEMORY = [
    ("viewer's peak memory, .xlsx of 1,000,000 products (baseline: of 10,000)",
     "VisualizadorXlsx_1000000", "VisualizadorXlsx_10000", 1.1),
    ("viewer's peak memory, .xlsx by product and company of 1,000,000 products, several sheets "
     "(baseline: .xlsx of 10,000 products)",
     "VisualizadorXlsxPorEmpresa_1000000", "VisualizadorXlsx_10000", 1.1),
    ("viewer's peak memory, .docx of 100,000 products (baseline: of 10,000)",
     "VisualizadorDocx_100000", "VisualizadorDocx_10000", 1.1),
    ("viewer's peak memory, .pdf of 100,000 products (baseline: of 10,000)",
     "VisualizadorPdf_100000", "VisualizadorPdf_10000", 1.1),
]

DESCRIPTIONS = [
    ("PrimeirasLinhasPorLibpq", "libpq: connected, a read-only transaction without JIT, a cursor "
     "declared over the preview's form of the stock report's query (all products) and the rows of "
     "the preview's first page fetched: the fastest plan's first rows"),
    ("PreviaPrimeiraPagina", "the preview (`TJanelaPrevia`, offscreen) from nothing to page 1 "
     "painted: definition, session, header, the query sent, page 1 laid out and painted"),
    ("PrimeirasLinhasPorEmpresaPorLibpq", "the same over the preview's form of the stock by "
     "product and company (`P_AGRUP` 2), the rows (not headings or totals) of its first page"),
    ("PreviaPrimeiraPaginaPorEmpresa", "the same preview by product and company (`P_AGRUP` 2): a "
     "heading and a total around each product's lines"),
    ("PreviaUltimaPagina", "the same preview from nothing to its last page painted: every page "
     "laid out (the page count known), then the last one shown"),
    ("PreviaUltimaPaginaFormaArquivo", "the same with the definition's preview forms taken out, "
     "so the preview reads the files' SQL (the hash aggregation over every movement)"),
    ("PreviaIrParaPagina/N", "in the preview with every page laid out, moving to page N (to N and "
     "N + 1 in turn): the page read from the pages on disk and painted"),
    ("PreviaPintarPagina/N", "painting page N, already read, alone"),
    ("PreviaLocalizarUltimaPagina", "in the preview of all products with every page laid out, on "
     "page 1, Enter in the find bar with a text of the last page found on no page before it: the "
     "folded text of every page read from disk and searched, the last page read back and painted "
     "with the match highlighted"),
    ("PreviaLerPaginas", "every page of the same preview read back once from the page file "
     "(`TPaginasGravadas::Pagina`)"),
    ("LeituraPorTFDQuery", "`First`, then `Next` to `Eof` over 1,000,000 rows of `int4` and `text`, "
     "`AsString` of both fields per row"),
    ("LeituraPorLibpq", "the same rows of the same `PGresult`: `PQgetvalue`/`PQgetlength` per cell "
     "and the `QString` made of it"),
    ("LeituraPorLibpqSemTexto", "`PQgetvalue`/`PQgetlength` per cell, no text made: the floor "
     "under both loops"),
    ("EncontraValorUmaLinha", "`EncontraValor(\"select nome from produtos where id = :0\", 500)` "
     "on a 1,000-row table with a unique index"),
    ("PQexecParamsUmaLinha", "`PQexecParams` of the same SQL with `$1` as `int4` \"500\", then "
     "`PQclear`"),
    ("AberturaPorTFDQuery", "`Open` and `Close` of the million-row query"),
    ("AberturaPorLibpq", "`PQexecParams` and `PQclear` of the same SQL"),
    ("TeclaNaJanela", "one key in the search window (`TFormL`) over the demo's products, typed in "
     "the column other than the one searched last: the SQL rewritten, the list capped at 50 rows "
     "re-queried with the pattern `%A%`, the grid reset onto the new result and its viewport "
     "painted at once"),
    ("TeclaSemPintura", "the same key, the grid told of the new result but not painted"),
    ("TeclaConsultaPorLibpq", "`PQexecParams` and `PQclear` of the SQL that key runs, with the same "
     "pattern"),
    ("TextosPorQPainter", "the texts of the grid's visible cells after that key, drawn by a plain "
     "`QPainter::drawText` loop into an image the viewport's size: no background, lines, selection "
     "or style"),
    ("TextosPreparadosPorQPainter", "the same texts as `QStaticText`s prepared beforehand, so only "
     "their glyphs are drawn: the floor under any painting of those cells"),
    ("BuscaProdutosPorLibpq", "`PQexecParams` and `PQclear` of the product list's search as the "
     "window writes it after a few words typed: `translate(upper(normalize(cast(prodes as "
     "varchar(254)), NFC)), …) like '%ZERO%PEPSI%'`, in the order a reader sorts it (that folded "
     "text, then the description), 50 rows; run with and without the search indexes (the trigram "
     "index and the reading-order index that carries the listed columns)"),
    ("BuscaParceirosPorLibpq", "the same on the parties, `translate(upper(normalize(cast(pardes "
     "as varchar(254)), NFC)), …) like '%GIRASSOL%'`"),
    ("ConsultaPorLibpq_N", "`PQexecParams` of the stock report's SQL (all products, `P_AGRUP` 0, "
     "ordered by description) on the demo database of N products and 10 N movements, every cell "
     "read, then `PQclear`"),
    ("VisualizadorXlsx_N", "`trevalis-visualizador` started without a screen, as the program starts "
     "it, writing that report to .xlsx: the whole process, start to exit; its peak resident memory "
     "is `pico_bytes`"),
    ("VisualizadorDocx_N", "the same to .docx (a Word document)"),
    ("ConsultaPorEmpresaPorLibpq_N", "as `ConsultaPorLibpq_N`, the stock by product and company "
     "(`P_AGRUP` 2: a title, a line per company and a total per product, so more than 1,048,576 "
     "lines once N passes 349,525); 2 repetitions"),
    ("VisualizadorXlsxPorEmpresa_N", "the viewer writing that report to .xlsx, which continues on "
     "sheets \"Relatório (2)\", … with the column titles repeated and the total at the end of the "
     "last; 2 repetitions"),
    ("VisualizadorPdf_N", "the same to .pdf (N up to 100,000)"),
    ("PartidaComJanela", "`trevalis` started with the benchmark's session as its seven arguments on "
     "a private Xvfb display, timed from `posix_spawn` to the X server's notice that the window "
     "\"Controle de inventário\" is mapped (connection opened, nine lookups bound), then ended"),
    ("PartidaJanelaVazia", "a minimal Qt program showing an empty window of the same title and "
     "size, started and watched the same way"),
    ("ResolucaoAoSair", "in the stock position window (offscreen, in the benchmark's process): the "
     "product field entered, a code set (500 and 501 in turn), Tab: the binder's exit handler runs "
     "`EncontraValor` and writes the description"),
    ("ResolucaoPorLibpq", "`PQexecParams` and `PQclear` of the window's product description SQL "
     "with `$1` as `int4`, the same codes"),
]


def load(path):
    """Aggregates by benchmark name: {name: {"median": s, "cv": x, "min": s, counters...}}."""
    figures = {}
    if not path.exists():
        return figures
    for row in json.loads(path.read_text()).get("benchmarks", []):
        if row.get("run_type") != "aggregate" or row.get("error_occurred"):
            continue
        # "Name/10000/iterations:N/real_time" is the benchmark Name/10000 ("manual_time" too).
        name = "/".join(part for part in row["run_name"].split("/")
                        if ":" not in part and not part.endswith("_time"))
        kind = row["aggregate_name"]
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[row.get("time_unit", "ns")]
        entry = figures.setdefault(name, {})
        # The coefficient of variation is a fraction, not a time.
        entry[kind] = row["real_time"] * (1.0 if kind == "cv" else scale)
        if kind == "median":
            entry.update({k: v for k, v in row.items() if k.endswith("_bytes")})
    return figures


def seconds(value):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if value >= scale:
            return f"{value / scale:.3g} {unit}"
    return f"{value / 1e-9:.3g} ns"


def timed(entry):
    spread = f" ± {entry['cv'] * 100:.0f} %" if "cv" in entry else ""
    fastest = f", fastest {seconds(entry['min'])}" if "min" in entry else ""
    return f"{seconds(entry['median'])}{spread}{fastest}"


def verdict(ratio, goal, median=None):
    if goal is None:
        return "", ""
    if isinstance(goal, Seconds):
        return f"at most {seconds(goal)}", "yes" if median <= goal else "**no**"
    return f"at most {goal:g}", "yes" if ratio <= goal else "**no**"


def morning(results, machine):
    """The chain's morning section: each figure straight to the server and through the pooler,
    with a small pool and with one sized for the reports."""
    path = results / "manha.json"
    out = ["", "## A chain's morning", ""]
    if not path.exists():
        return out + ["Not measured: no `manha.json` in this run.", ""]
    run = json.loads(path.read_text())
    direct, pooled = run["direct"], run["pooled"]
    sized = run.get("pooled_sized")
    runs = [direct, pooled] + ([sized] if sized else [])
    out += [f"`bench/manha.py` ({machine.get('morning', '?')}): {pooled['sessions']} program "
            "sessions at once, each its own process (`trevalis_sessao_manha`: the program's data "
            "module, connection and stock position window, the session from libpq's variables, "
            "as the demo's read-only login). They open at most four at a time, as users arrive, "
            f"and from a common start work for {run['seconds']} s: in turn a product's code "
            "resolved with the window's description SQL through `EncontraValor`, a supplier's "
            "likewise, and every tenth time the product search window's rewritten (folded) list "
            "for three letters or more, capped at 50 rows, opened through the program's query and "
            "read to its end, each followed by a user's "
            "pause of 1 to 3 s. A third of the way in, "
            f"{pooled['viewers']} `trevalis-visualizador` processes start at once, each writing the "
            "stock report of every product to CSV; each file must exist and, read back with "
            "python's csv module, hold the rows of the same report written by one viewer alone "
            "before the load (but its issue time): else it is lost or partial. Errors are "
            "sessions that did not open, operations that raised and viewers that failed. The "
            "morning runs on the same cluster straight to the server, then through "
            f"`pgbouncer` in transaction pooling with a pool of {run['pool_size']} server "
            f"connections and the login limited to {run['server_limit']} sessions on the server "
            "(`alter role … connection limit`)"
            + (f", then again with a pool of {run['sized_pool_size']}, sized for the reports that "
               "run at once beside the lookups and kept open (`min_pool_size`), as README's "
               "pooler section advises: a report holds its server connection for its whole "
               "transaction, so in a small pool the reports can hold every connection while the "
               "lookups queue, and pgbouncer opens a pool's server connections one at a time, so "
               "reports that arrive together wait for each other's logins"
               if sized else "")
            + ". The database is the viewer's demo database of "
            "100,000 products (the benchmark database in `--quick`): large enough that the "
            "report and the searches do real work, small enough that the whole morning, every "
            f"run, adds about six minutes to `scripts/bench.sh`. Its {run['sizes']['products']} "
            f"products and {run['sizes']['parties']} parties give the codes, drawn at random; the "
            f"report has {run['report_rows']} rows.", "",
            f"| figure | straight to the server | through pgbouncer, pool of {run['pool_size']}"
            + (f" | through pgbouncer, pool of {run['sized_pool_size']} kept open" if sized
               else "")
            + " | goal | met |",
            "|---|---|---" + ("|---" if sized else "") + "|---|---|"]

    def micro(value):
        return seconds(value * 1e-6) if value is not None else "?"

    def row(figure, show, goal="", met=""):
        return f"| {figure} | " + " | ".join(show(r) for r in runs) + f" | {goal} | {met} |"

    def zero(key):
        met = "yes" if all(r[key] == 0 for r in runs) else "**no**"
        return row(key.replace("_", " "), lambda r: str(r[key]), "0", met)

    def p99(r):
        if r is direct or not r["resolution_p99_us"] or not direct["resolution_p99_us"]:
            return micro(r["resolution_p99_us"])
        return f"{micro(r['resolution_p99_us'])} " \
               f"({r['resolution_p99_us'] / direct['resolution_p99_us']:.2f}x)"

    def within_2x(r):
        return (r["resolution_p99_us"] is not None and direct["resolution_p99_us"] is not None
                and r["resolution_p99_us"] <= 2 * direct["resolution_p99_us"])

    met = ", ".join(("yes" if within_2x(r) else "**no**") for r in runs[1:])
    out += [row("sessions open", lambda r: f"{r['sessions_opened']} of {r['sessions']}"),
            zero("errors"),
            zero("lost_or_partial_files"),
            row("resolutions timed", lambda r: str(r["resolutions"])),
            row("resolution p50", lambda r: micro(r["resolution_p50_us"])),
            row("resolution p99", p99, "at most 2x straight", met),
            row("resolution p99 while no viewer runs",
                lambda r: micro(r.get("resolution_p99_without_viewers_us"))),
            row("searches timed", lambda r: str(r["searches"])),
            row("search p50", lambda r: micro(r["search_p50_us"])),
            row("search p99", lambda r: micro(r["search_p99_us"])),
            row("slowest viewer, start to exit", lambda r: seconds(r["viewer_seconds_max"]))]
    return out


def main():
    results, page = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    runs = {"indexed": load(results / "indexed.json"),
            "unindexed": load(results / "unindexed.json"),
            "visualizador": load(results / "visualizador.json"),
            "previa": load(results / "previa.json")}
    machine = dict(line.split("=", 1) for line in
                   (results / "machine.txt").read_text().splitlines() if "=" in line)
    old = page.read_text() if page.exists() else ""
    soak = (old[old.index(SOAK_START):old.index(SOAK_END) + len(SOAK_END)]
            if SOAK_START in old and SOAK_END in old else
            f"{SOAK_START}\nNot run yet: `scripts/soak.sh`.\n{SOAK_END}")

    out = ["# Performance", "",
           "Written by `scripts/bench.sh` (see README); do not edit by hand. Each figure is the "
           "median of repeated runs (± its coefficient of variation, and the fastest run), beside "
           "its baseline measured in the same run; repetitions of all benchmarks are interleaved "
           "so a burst of load from other processes falls on both sides of a comparison. No test "
           "measures time. Where a figure misses its goal, what the profiler found is in "
           "[performance-notes.md](performance-notes.md).", ""]
    if machine.get("mode") == "quick":
        out += ["**Quick mode** (`--quick`): a small database and few repetitions, to check the "
                "command; these are not figures.", ""]
    out += ["## Machine", "",
            f"- {machine.get('os', '?')}, {machine.get('cpu', '?')}, {machine.get('cores', '?')} "
            f"cores, {machine.get('memory', '?')} of memory; load average at the end of the run "
            f"{machine.get('load', '?')}",
            f"- PostgreSQL {machine.get('postgresql', '?')} on the same machine, Qt "
            f"{machine.get('qt', '?')}, release build (g++ -O3)",
            f"- demo database: {machine.get('sizes', '?')}; {machine.get('repetitions', '?')} "
            "repetitions",
            "- the viewer's reports: on that database"
            + (f" and on demo databases of {machine['viewer_sizes']} products (a tenth as many "
               "parties, ten movements a product)" if machine.get("viewer_sizes") else "")
            + f"; {machine.get('viewer_repetitions', '?')} repetitions", "",
            "## Goals", "",
            "| what | program | baseline | ratio | goal | met |", "|---|---|---|---|---|---|"]
    for what, program, baseline, goal, program_run, baseline_run in GOALS:
        mine, base = runs[program_run].get(program), runs[baseline_run].get(baseline)
        if not mine or not base:
            out.append(f"| {what} | not measured: no `{program}` benchmark yet | | | "
                       f"{verdict(0, goal, 0)[0]} | |")
            continue
        ratio = mine["median"] / base["median"]
        limit, met = verdict(ratio, goal, mine["median"])
        out.append(f"| {what} | {timed(mine)} | {timed(base)} | {ratio:.2f} | {limit} | {met} |")
    for what, program, counter, baseline, goal in MEMORY:
        mine = runs["indexed"].get(program, {})
        if counter not in mine or baseline not in mine:
            out.append(f"| {what} | not measured: no `{program}` benchmark yet | | | "
                       f"at most {goal:g} | |")
            continue
        ratio = mine[counter] / mine[baseline]
        limit, met = verdict(ratio, goal)
        out.append(f"| {what} | {mine[counter] / 2**20:.1f} MB | {mine[baseline] / 2**20:.1f} MB "
                   f"| {ratio:.2f} | {limit} | {met} |")
    for what, program, baseline, goal in VIEWER_MEMORY:
        mine = runs["visualizador"].get(program, {}).get("pico_bytes")
        base = runs["visualizador"].get(baseline, {}).get("pico_bytes")
        if not mine or not base:
            out.append(f"| {what} | not measured: no `{program}` benchmark yet | | | "
                       f"at most {goal:g} | |")
            continue
        limit, met = verdict(mine / base, goal)
        out.append(f"| {what} | {mine / 2**20:.1f} MB | {base / 2**20:.1f} MB | {mine / base:.2f} "
                   f"| {limit} | {met} |")

    out += ["", "## Every benchmark", "", "| benchmark | with the search indexes | without |",
            "|---|---|---|"]
    for name in sorted(set(runs["indexed"]) | set(runs["unindexed"])):
        cells = [timed(runs[run][name]) if name in runs[run] else ""
                 for run in ("indexed", "unindexed")]
        out.append(f"| `{name}` | {' | '.join(cells)} |")
    out += ["", "## The viewer's benchmarks", "", "| benchmark | time | peak memory |",
            "|---|---|---|"]
    for name, entry in sorted({**runs["visualizador"], **runs["previa"]}.items()):
        peak = f"{entry['pico_bytes'] / 2**20:.1f} MB" if "pico_bytes" in entry else ""
        out.append(f"| `{name}` | {timed(entry)} | {peak} |")
    out += morning(results, machine)
    out += ["", "## What the benchmarks do", "", "| benchmark | one iteration |", "|---|---|"]
    out += [f"| `{name}` | {text} |" for name, text in DESCRIPTIONS]
    out += ["", "## Soak", "", soak, ""]
    page.write_text("\n".join(out))


main()
