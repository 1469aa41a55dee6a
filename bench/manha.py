#!/usr/bin/env python3
"""A chain's morning: many program sessions resolving codes and searching at once, while viewers
write the stock report, once straight to the server and twice through PgBouncer in transaction
pooling in front of a server that takes few sessions of the login: with a small pool, then with
the pool sized for the reports that run at once beside the lookups and kept open (a report holds
its server connection for its whole transaction, so in a small pool the reports can hold every
connection while the lookups queue; and pgbouncer opens a pool's server connections one at a
time, so twenty reports arriving at once wait for each other's logins on a busy server).

    manha.py BUILD RESULT --database DB [--seconds S] [--sessions N] [--viewers V]

Run inside a cluster reached through libpq's PG* variables as a superuser, with the demo database
DB loaded and its read-only login in TREVALIS_DEMO_USER / TREVALIS_DEMO_PASSWORD; the server must
take the direct run's sessions (N + V and some). BUILD is the release build folder (its
bench/trevalis_sessao_manha and trevalis-visualizador); RESULT the JSON file written. Each session
(a process: the program's own connection and lookup code) opens, reports ready, and on the common
start works for S seconds; a third of the way in, the V viewers start at once, each writing the
stock report of every product to CSV in a home of its own. Each file must exist and be whole: read
back with python's csv module, it holds the rows of the report that one viewer alone wrote before
the load (but the time it was issued at). Errors count a session that could not open, each failed
operation and each viewer that failed.
"""
import argparse
import csv
import json
import os
import pathlib
import selectors
import socket
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
POOL_SIZE = 10
SERVER_LIMIT = 30
# The pool sized for the morning's 20 reports at once and the lookups beside them, within the
# server's limit, and opened whole as the first client connects (min_pool_size).
SIZED_POOL_SIZE = 25
# Sessions opening at one time.
STARTING = 4
# The stock report of every product, as the main program asks for it.
REPORT_PARAMETERS = ["P_DTDE=2099-12-31", "P_USU=1", "P_EMP=0", "P_FORN=0", "P_DEPP=0",
                     "P_SECP=0", "P_MARCA=0", "P_FAM=0", "P_CAT=0", "P_SCAT=0", "P_PRO=0",
                     "P_SITEST=0", "P_ORDEM=0", "P_AGRUP=0"]


def psql(database, sql):
    return subprocess.run(["psql", "-qAtX", "-v", "ON_ERROR_STOP=1", "-d", database, "-c", sql],
                          check=True, capture_output=True, text=True).stdout.strip()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def percentile(values, fraction):
    """The nearest-rank percentile of a sorted list."""
    if not values:
        return None
    return values[min(len(values) - 1, max(0, int(fraction * len(values) + 0.5) - 1))]


class Pooler:
    """scripts/pgbouncer.sh in transaction pooling, its pool of `pool_size` server connections,
    kept open at `min_pool_size` or more."""

    def __init__(self, folder, database, pool_size, min_pool_size=0):
        self.port = free_port()
        self.log = open(folder / "pgbouncer.log", "w")
        self.process = subprocess.Popen(
            [ROOT / "scripts/pgbouncer.sh", folder, str(self.port), "transaction",
             f"default_pool_size = {pool_size}", f"min_pool_size = {min_pool_size}",
             "max_client_conn = 1000"],
            stdout=subprocess.DEVNULL, stderr=self.log)
        deadline = time.monotonic() + 30
        while subprocess.run(["pg_isready", "-q", "-h", "127.0.0.1", "-p", str(self.port),
                              "-d", database]).returncode != 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                sys.exit("pgbouncer did not start: " + (folder / "pgbouncer.log").read_text())
            time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


def report_rows(path):
    """The file's rows but the time it was issued at, which differs from run to run."""
    with open(path, newline="", encoding="utf-8") as f:
        return [row for row in csv.reader(f, delimiter=";")
                if not (row and row[0].startswith("Emitido em:"))]


class Viewer:
    def __init__(self, build, home, environment):
        self.home = home
        self.errors = open(home / "stderr.txt", "w")
        self.start = time.monotonic()
        self.process = subprocess.Popen(
            [build / "trevalis-visualizador", "Zelmora", build / "relatorios/zl_trevalis_novo",
             "CSV", "N", *REPORT_PARAMETERS],
            env=dict(environment, HOME=str(home)), stdout=subprocess.DEVNULL, stderr=self.errors)

    def finish(self):
        """The report's rows, or None when the viewer failed or left no single whole file."""
        code = self.process.wait()
        self.seconds = time.monotonic() - self.start
        self.errors.close()
        files = list((self.home / "Documents/Trevalis").glob("*.csv"))
        if code != 0 or len(files) != 1:
            return None
        return report_rows(files[0])


def open_sessions(count, start, wait=300):
    """Starts `count` sessions (start(number) makes one), at most STARTING at a time, as users
    arrive through a morning rather than in one instant; returns all of them and those that said
    they were ready within `wait` seconds of their start (the others are killed)."""
    sessions, ready, waiting = [], [], {}
    with selectors.DefaultSelector() as selector:
        while len(sessions) < count or waiting:
            while len(sessions) < count and len(waiting) < STARTING:
                session = start(len(sessions))
                sessions.append(session)
                waiting[session.stdout] = (session, time.monotonic() + wait)
                selector.register(session.stdout, selectors.EVENT_READ)
            for key, _ in selector.select(1):
                session, _ = waiting.pop(key.fileobj)
                selector.unregister(key.fileobj)
                if key.fileobj.readline().strip() == "pronto":
                    ready.append(session)
            for stream, (session, deadline) in list(waiting.items()):
                if time.monotonic() > deadline:
                    session.kill()
                    del waiting[stream]
                    selector.unregister(stream)
    return sessions, ready


def session_environment(host, port, database):
    environment = dict(os.environ, PGHOST=host, PGPORT=str(port), PGDATABASE=database,
                       PGUSER=os.environ.get("TREVALIS_DEMO_USER", "trevalis_leitura"),
                       PGPASSWORD=os.environ["TREVALIS_DEMO_PASSWORD"], QT_QPA_PLATFORM="offscreen")
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    return environment


def run(build, folder, environment, options, sizes, reference):
    """One morning on the server `environment` reaches."""
    folder.mkdir()
    errors = 0
    def start(number):
        with open(folder / f"sessao{number}.err", "w") as messages:
            return subprocess.Popen(
                [build / "bench/trevalis_sessao_manha", folder / f"sessao{number}.txt",
                 str(options.seconds), str(sizes["products"]), str(sizes["parties"]),
                 str(number)],
                env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=messages,
                text=True)

    sessions, ready = open_sessions(options.sessions, start)
    errors += len(sessions) - len(ready)
    print(f"{folder.name}: {len(ready)} of {len(sessions)} sessions open", file=sys.stderr)
    for session in ready:
        session.stdin.write("\n")
        session.stdin.flush()
    time.sleep(options.seconds / 3)
    viewers_start = time.monotonic_ns()
    viewers = []
    for number in range(options.viewers):
        home = folder / f"visualizador{number}"
        home.mkdir()
        viewers.append(Viewer(build, home, environment))
    reports = [viewer.finish() for viewer in viewers]
    viewers_end = time.monotonic_ns()
    print(f"{folder.name}: the viewers have ended", file=sys.stderr)
    failed_viewers = sum(1 for viewer in viewers if viewer.process.returncode != 0)
    errors += failed_viewers
    # Resolutions while no viewer runs: what the reports' transactions cost the lookups.
    resolutions, searches, without_viewers = [], [], []
    for number, session in enumerate(sessions):
        if session.wait() != 0 or session not in ready:
            continue
        with open(folder / f"sessao{number}.txt") as f:
            errors += int(f.readline().split()[1])
            for line in f:
                kind, start, microseconds = line.split()
                (resolutions if kind == "r" else searches).append(int(microseconds))
                if kind == "r" and not viewers_start <= int(start) <= viewers_end:
                    without_viewers.append(int(microseconds))
    errors += sum(1 for s in ready if s.returncode != 0)
    for values in (resolutions, searches, without_viewers):
        values.sort()
    return {
        "sessions": len(sessions),
        "sessions_opened": len(ready),
        "viewers": len(viewers),
        "errors": errors,
        "lost_or_partial_files": sum(1 for rows in reports if rows != reference),
        "viewer_seconds_max": max((viewer.seconds for viewer in viewers), default=None),
        "resolutions": len(resolutions),
        "resolution_p50_us": percentile(resolutions, 0.5),
        "resolution_p99_us": percentile(resolutions, 0.99),
        "resolution_p99_without_viewers_us": percentile(without_viewers, 0.99),
        "searches": len(searches),
        "search_p50_us": percentile(searches, 0.5),
        "search_p99_us": percentile(searches, 0.99),
    }


def pooled_run(build, folder, database, pool_size, options, sizes, reference, min_pool_size=0):
    """One morning through a pooler of its own with a pool of `pool_size`."""
    # A folder of its own: pgbouncer may run as another user, who cannot enter the run's.
    with tempfile.TemporaryDirectory() as pooler_folder:
        pooler = Pooler(pathlib.Path(pooler_folder), database, pool_size, min_pool_size)
        try:
            return run(build, folder, session_environment("127.0.0.1", pooler.port, database),
                       options, sizes, reference)
        finally:
            pooler.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("result", type=pathlib.Path)
    parser.add_argument("--database", required=True)
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--sessions", type=int, default=200)
    parser.add_argument("--viewers", type=int, default=20)
    options = parser.parse_args()
    build = options.build.resolve()
    database = options.database
    user = os.environ.get("TREVALIS_DEMO_USER", "trevalis_leitura")
    sizes = {"products": int(psql(database, "select max(procod) from pro")),
             "parties": int(psql(database, "select max(parcod) from par"))}
    server = (os.environ.get("PGHOST", "localhost"), os.environ.get("PGPORT", "5432"))
    with tempfile.TemporaryDirectory() as temporary:
        folder = pathlib.Path(temporary)
        # The report as one viewer writes it alone: what every file of the morning must hold.
        alone = folder / "sozinho"
        alone.mkdir()
        reference = Viewer(build, alone, session_environment(*server, database)).finish()
        if not reference:
            sys.exit("the viewer alone wrote no report: " + (alone / "stderr.txt").read_text())
        results = {"sizes": sizes, "report_rows": len(reference), "seconds": options.seconds,
                   "pool_size": POOL_SIZE, "sized_pool_size": SIZED_POOL_SIZE,
                   "server_limit": SERVER_LIMIT}
        results["direct"] = run(build, folder / "direto", session_environment(*server, database),
                                options, sizes, reference)
        psql(database, f'alter role "{user}" connection limit {SERVER_LIMIT}')
        try:
            results["pooled"] = pooled_run(build, folder / "pelo_pooler", database, POOL_SIZE,
                                           options, sizes, reference)
            results["pooled_sized"] = pooled_run(build, folder / "pool_dimensionado", database,
                                                 SIZED_POOL_SIZE, options, sizes, reference,
                                                 min_pool_size=SIZED_POOL_SIZE)
        finally:
            psql(database, f'alter role "{user}" connection limit -1')
    options.result.write_text(json.dumps(results, indent=1) + "\n")
    print(json.dumps(results, indent=1))


if __name__ == "__main__":
    main()
