"""Benchmark table for tavelin's programs, with DepQBF on matrix-game.

Usage: bench.py BUILD_DIR [--timeout SECONDS]

Every instance runs once: wall time, search nodes and peak resident
memory of the process. matrix-game boards are generated from fixed seeds,
several per depth and share of ones, and written both as board files and
as QDIMACS (one clause per cell that is not 1), so that both solvers
decide the same games; a row gives the medians over its boards and the
range of the time ratio. The programs' default clone distance (a clone
at every node) is set against Gecode's usual -c-d 8 on the same boards
and instances.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# Shares of ones on the matrix-game boards, and boards per depth and share
DENSITIES = (0.50, 0.62)
BOARDS = 3


def run_measured(cmd, timeout):
    """Run cmd; return (seconds, peak KiB, exit status, statistics lines), or None on timeout.

    The peak comes from GNU time, whose small process forks the program:
    a child forked from this interpreter would report the interpreter's
    own size as its peak when that is larger.
    """
    with tempfile.NamedTemporaryFile(mode="w+") as out, tempfile.NamedTemporaryFile(mode="w+") as peak:
        start = time.perf_counter()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + cmd,
                                stdout=out, stderr=subprocess.DEVNULL, start_new_session=True)
        # A blocking wait: waiting with a timeout polls, which rounds short runs up
        timer = threading.Timer(timeout, lambda: os.killpg(proc.pid, signal.SIGKILL))
        timer.start()
        status = proc.wait()
        seconds = time.perf_counter() - start
        if not timer.is_alive():
            return None
        timer.cancel()
        out.seek(0)
        # Keep the statistics only: a strategy text can be large
        stats = "".join(l for l in out if re.match(r"\s*(solutions|nodes):", l))
        peak.seek(0)
        kib = int(peak.read().split()[-1])
        return seconds, kib, status, stats


def board(depth, seed, ones):
    rng = random.Random(seed)
    side = 1 << depth
    return [1 if rng.random() < ones else 0 for _ in range(side * side)]


def write_board(path, depth, cells):
    side = 1 << depth
    with open(path, "w") as f:
        for r in range(side):
            f.write(" ".join(str(c) for c in cells[r * side:(r + 1) * side]) + "\n")


def write_qdimacs(path, depth, cells):
    """Variable 2i+1 is the i-th row bit, 2i+2 the i-th column bit (most significant first)."""
    side = 1 << depth
    clauses = []
    for r in range(side):
        for k in range(side):
            if cells[r * side + k] == 1:
                continue
            clause = []
            for i in range(depth):
                bit = depth - 1 - i
                row_var, col_var = 2 * i + 1, 2 * i + 2
                clause.append(-row_var if (r >> bit) & 1 else row_var)
                clause.append(-col_var if (k >> bit) & 1 else col_var)
            clauses.append(clause)
    with open(path, "w") as f:
        f.write("p cnf %d %d\n" % (2 * depth, len(clauses)))
        for i in range(depth):
            f.write("e %d 0\n" % (2 * i + 1))
            f.write("a %d 0\n" % (2 * i + 2))
        for c in clauses:
            f.write(" ".join(map(str, c)) + " 0\n")


def stat(out, name):
    m = re.search(r"^\s*%s:\s*(\d+)" % name, out, re.M)
    return int(m.group(1)) if m else None


def program(build, name):
    for path in (os.path.join(build, "programs", name, name), os.path.join(build, "programs", name)):
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit("bench: %s not built in %s" % (name, build))


def fmt_time(r):
    return "timeout" if r is None else "%.3f" % r[0]


def fmt_mem(r):
    return "-" if r is None else "%.1f" % (r[1] / 1024.0)


def answer(r):
    if r is None:
        return "?"
    solutions = stat(r[3], "solutions")
    return "true" if solutions else "false"


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2.0


def matrix_row(depth, ones, runs):
    """One row over the boards of one depth and share: medians and the range of the time ratio."""
    done = [(r, q) for r, q in runs if r is not None]
    answers = [answer(r) for r, _ in done]
    verdicts = "%d true, %d false" % (answers.count("true"), answers.count("false"))
    if len(done) < len(runs):
        verdicts += ", %d timeout" % (len(runs) - len(done))
    times = [r[0] for r, _ in done]
    nodes = [stat(r[3], "nodes") for r, _ in done]
    both = [(r, q) for r, q in done if q is not None and q[0] > 0]
    ratios = [r[0] / q[0] for r, q in both]
    return ("depth %d, %d%% ones" % (depth, round(100 * ones)), verdicts,
            "%.3f" % median(times) if times else "-",
            "%d" % median(nodes) if nodes else "-",
            "%.1f" % (max(r[1] for r, _ in done) / 1024.0) if done else "-",
            "%.3f" % median([q[0] for _, q in both]) if both else "-",
            "%.2f" % median(ratios) if ratios else "-",
            "%.2f-%.2f" % (min(ratios), max(ratios)) if ratios else "-")


def clone_row(name, pairs):
    """One row of the default against -c-d 8: median times, ratio range and peaks over the runs."""
    done = [(r, e) for r, e in pairs if r is not None and e is not None]
    for r, e in done:
        if answer(r) != answer(e):
            sys.exit("bench: %s answers %s by default, %s with -c-d 8" % (name, answer(r), answer(e)))
    if not done:
        return (name, "%d" % len(pairs), "timeout", "timeout", "-", "-", "-", "-")
    ratios = [r[0] / e[0] for r, e in done if e[0] > 0]
    return (name, "%d" % len(done),
            "%.3f" % median([r[0] for r, _ in done]), "%.3f" % median([e[0] for _, e in done]),
            "%.2f" % median(ratios), "%.2f-%.2f" % (min(ratios), max(ratios)),
            "%.1f" % (max(r[1] for r, _ in done) / 1024.0),
            "%.1f" % (max(e[1] for _, e in done) / 1024.0))


def startup(cmd, runs=10):
    """Median wall time of a run that does next to no search: the cost of starting a program."""
    times = [run_measured(cmd, 30.0)[0] for _ in range(runs)]
    return median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--timeout", type=float, default=120.0)
    args = ap.parse_args()
    mg, nf, bk = (program(args.build, n) for n in ("matrix-game", "nim-fibo", "baker"))
    depqbf = shutil.which("depqbf")
    rows = []
    header = ("boards (%d each)" % BOARDS, "answers", "time s", "nodes", "peak MiB", "depqbf s",
              "tavelin/depqbf", "range")
    programs = []
    clones = []
    tmp = tempfile.mkdtemp(prefix="tavelin-bench-")
    try:
        games = []
        for depth in range(6, 10):
            pairs = []
            for ones in DENSITIES:
                runs = []
                for k in range(BOARDS):
                    cells = board(depth, 1000 * (k + 1) + depth, ones)
                    bf = os.path.join(tmp, "board-%d-%d-%d.txt" % (depth, round(100 * ones), k))
                    qf = os.path.join(tmp, "board.qdimacs")
                    write_board(bf, depth, cells)
                    write_qdimacs(qf, depth, cells)
                    r = run_measured([mg, "-file", bf], args.timeout)
                    pairs.append((r, run_measured([mg, "-c-d", "8", "-file", bf], args.timeout)))
                    q = run_measured([depqbf, qf], args.timeout) if depqbf else None
                    if q is not None and r is not None:
                        verdict = {10: "true", 20: "false"}.get(q[2], "?")
                        if verdict != answer(r):
                            sys.exit("bench: depqbf says %s, tavelin %s on %s" % (verdict, answer(r), bf))
                    runs.append((r, q))
                    if ones == DENSITIES[-1] and k == 0:
                        games.append(bf)
                rows.append(matrix_row(depth, ones, runs))
            clones.append(clone_row("matrix-game depth %d" % depth, pairs))
        for n in range(10, 31, 4):
            r = run_measured([nf, str(n)], args.timeout)
            programs.append(("nim-fibo N=%d" % n, answer(r), fmt_time(r),
                             str(stat(r[3], "nodes")) if r else "-", fmt_mem(r)))
            if n >= 26:
                clones.append(clone_row("nim-fibo N=%d" % n,
                                        [(r, run_measured([nf, "-c-d", "8", str(n)], args.timeout))]))
        for bound in (0, 26):
            r = run_measured([bk, str(bound)], args.timeout)
            programs.append(("baker bound %d" % bound, answer(r), fmt_time(r),
                             str(stat(r[3], "nodes")) if r else "-", fmt_mem(r)))
            clones.append(clone_row("baker bound %d" % bound,
                                    [(r, run_measured([bk, "-c-d", "8", str(bound)], args.timeout))]))
        start = startup([mg, "1"])
        pernode = subprocess.run([os.path.join(args.build, "bench", "bench-pernode"), "3"],
                                 check=True, stdout=subprocess.PIPE, text=True).stdout
        recording = subprocess.run([os.path.join(args.build, "bench", "bench-recording"), "3"] + games,
                                   check=True, stdout=subprocess.PIPE, text=True).stdout
        blocks = subprocess.run([os.path.join(args.build, "bench", "bench-blocks"), "16", "30"],
                                check=True, stdout=subprocess.PIPE, text=True).stdout
    finally:
        shutil.rmtree(tmp)
    table(header, rows)
    print()
    table(("instance", "answer", "time s", "nodes", "peak MiB"), programs)
    print()
    print("Process start-up (matrix-game depth 1, median of 10 runs): %.3f s" % start)
    print()
    table(("instance", "runs", "default s", "-c-d 8 s", "default/-c-d 8", "range",
           "peak MiB default", "peak MiB -c-d 8"), clones)
    print()
    table(("instance", "nodes", "QDFS us/node", "DFS us/node", "QDFS/DFS"),
          [tuple(l.split("\t")) for l in pernode.splitlines()])
    print()
    cost = []
    for l in recording.splitlines():
        name, on, off, nodes = l.split("\t")
        name = re.sub(r"\S*board-(\d+)-\d+-\d+\.txt", r"depth \1", name)
        cost.append((name, nodes, on, off, "%.2f" % (float(on) / float(off)) if float(off) > 0 else "-"))
    table(("instance", "nodes", "recording on s", "recording off s", "on/off"), cost)
    print()
    held = [tuple(["nim-fibo N=%s" % l.split("\t")[0]] + l.split("\t")[1:]) for l in blocks.splitlines()]
    table(("instance", "whole tree nodes", "most blocks held", "blocks at end", "block MiB at end", "time s"), held)


def table(header, rows):
    widths = [max(len(h), *(len(row[i]) for row in rows)) for i, h in enumerate(header)]
    line = lambda cols: "| " + " | ".join(c.ljust(w) for c, w in zip(cols, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


if __name__ == "__main__":
    main()
