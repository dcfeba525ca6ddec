"""Benchmark table for tavelin's programs, with DepQBF on matrix-game.

Usage: bench.py BUILD_DIR [--timeout SECONDS]

Every instance runs once: wall time, search nodes and peak resident
memory of the process. matrix-game boards are generated from fixed seeds
and written both as board files and as QDIMACS (one clause per cell that
is not 1), so that both solvers decide the same games.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ONES = 0.62


def run_measured(cmd, timeout):
    """Run cmd; return (seconds, peak KiB, exit status, statistics lines), or None on timeout.

    The peak comes from GNU time, whose small process forks the program:
    a child forked from this interpreter would report the interpreter's
    own size as its peak when that is larger.
    """
    with tempfile.NamedTemporaryFile(mode="w+") as out, tempfile.NamedTemporaryFile(mode="w+") as peak:
        start = time.perf_counter()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + cmd,
                                stdout=out, stderr=subprocess.DEVNULL)
        try:
            status = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            return None
        seconds = time.perf_counter() - start
        out.seek(0)
        # Keep the statistics only: a strategy text can be large
        stats = "".join(l for l in out if re.match(r"\s*(solutions|nodes):", l))
        peak.seek(0)
        kib = int(peak.read().split()[-1])
        return seconds, kib, status, stats


def board(depth, seed):
    rng = random.Random(seed)
    side = 1 << depth
    return [1 if rng.random() < ONES else 0 for _ in range(side * side)]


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--timeout", type=float, default=120.0)
    args = ap.parse_args()
    mg, nf, bk = (program(args.build, n) for n in ("matrix-game", "nim-fibo", "baker"))
    depqbf = shutil.which("depqbf")
    rows = []
    header = ("instance", "answer", "time s", "nodes", "peak MiB", "depqbf s", "depqbf MiB", "tavelin/depqbf")
    tmp = tempfile.mkdtemp(prefix="tavelin-bench-")
    try:
        for depth in range(6, 10):
            cells = board(depth, 1000 + depth)
            bf = os.path.join(tmp, "board-%d.txt" % depth)
            qf = os.path.join(tmp, "board-%d.qdimacs" % depth)
            write_board(bf, depth, cells)
            write_qdimacs(qf, depth, cells)
            r = run_measured([mg, "-file", bf], args.timeout)
            q = run_measured([depqbf, qf], args.timeout) if depqbf else None
            if q is not None and r is not None:
                verdict = {10: "true", 20: "false"}.get(q[2], "?")
                if verdict != answer(r):
                    sys.exit("bench: depqbf says %s, tavelin %s on depth %d" % (verdict, answer(r), depth))
            ratio = "-" if (r is None or q is None or q[0] == 0) else "%.2f" % (r[0] / q[0])
            rows.append(("matrix-game depth %d" % depth, answer(r), fmt_time(r),
                         str(stat(r[3], "nodes")) if r else "-", fmt_mem(r),
                         fmt_time(q) if depqbf else "n/a", fmt_mem(q), ratio))
        for n in range(10, 31, 4):
            r = run_measured([nf, str(n)], args.timeout)
            rows.append(("nim-fibo N=%d" % n, answer(r), fmt_time(r),
                         str(stat(r[3], "nodes")) if r else "-", fmt_mem(r), "", "", ""))
        for bound in (0, 26):
            r = run_measured([bk, str(bound)], args.timeout)
            rows.append(("baker bound %d" % bound, answer(r), fmt_time(r),
                         str(stat(r[3], "nodes")) if r else "-", fmt_mem(r), "", "", ""))
        boards = [os.path.join(tmp, "board-%d.txt" % depth) for depth in range(6, 10)]
        recording = subprocess.run([os.path.join(args.build, "bench", "bench-recording"), "3"] + boards,
                                   check=True, stdout=subprocess.PIPE, text=True).stdout
        blocks = subprocess.run([os.path.join(args.build, "bench", "bench-blocks"), "16", "30"],
                                check=True, stdout=subprocess.PIPE, text=True).stdout
    finally:
        shutil.rmtree(tmp)
    table(header, rows)
    print()
    cost = []
    for l in recording.splitlines():
        name, on, off, nodes = l.split("\t")
        name = re.sub(r"\S*board-(\d+)\.txt", r"depth \1", name)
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
