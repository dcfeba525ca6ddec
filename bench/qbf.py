"""QBF table: random 3-CNF QBFs decided by tavelin and by DepQBF.

Usage: qbf.py BENCH_QBF [--before OTHER_BENCH_QBF] [--timeout SECONDS]

Each formula has n variables in b quantifier blocks of equal size, the
innermost one existential, and clauses of three distinct variables with
random signs, each with at least two existential literals; the clause
count sits near the ratio where about half of them are true. Formulas come from fixed
seeds. For each (n, b), the table sums the runs of its seeds: time and
search nodes of bench-qbf (and of an older build with --before), time of
DepQBF, and how many are true.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

# Clauses per variable, near the crossover for each block count
RATIO = {2: 1.1, 3: 1.4, 4: 1.1}
SIZES = [20, 30, 40, 50, 60]
SEEDS = 5


def formula(n, blocks, seed):
    rng = random.Random(1000 * n + 10 * blocks + seed)
    size = n // blocks
    universal = [((v * blocks) // n) % 2 == blocks % 2 for v in range(n)]
    clauses = []
    while len(clauses) < int(RATIO[blocks] * n):
        vs = rng.sample(range(n), 3)
        if sum(1 for v in vs if universal[v]) > 1:
            continue
        clauses.append([(v + 1) * rng.choice((1, -1)) for v in vs])
    lines = ["p cnf %d %d" % (n, len(clauses))]
    v = 0
    while v < n:
        w = v
        while w < n and universal[w] == universal[v]:
            w += 1
        lines.append(("a" if universal[v] else "e") + " " +
                     " ".join(str(i + 1) for i in range(v, w)) + " 0")
        v = w
    lines += [" ".join(map(str, c)) + " 0" for c in clauses]
    return "\n".join(lines) + "\n"


def tavelin(binary, path, timeout):
    try:
        out = subprocess.run([binary, path], capture_output=True, text=True,
                             timeout=timeout, check=True).stdout.split()
    except subprocess.TimeoutExpired:
        return None
    return out[0] == "true", int(out[1]), float(out[2])


def depqbf(path, timeout):
    start = time.perf_counter()
    try:
        r = subprocess.run(["depqbf", path], capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    if r.returncode not in (10, 20):
        sys.exit("depqbf: exit status %d on %s" % (r.returncode, path))
    return r.returncode == 10, time.perf_counter() - start


def cell(runs, i):
    return "timeout" if any(r is None for r in runs) else "%.3f" % sum(r[i] for r in runs)


def nodes(runs):
    return "" if any(r is None for r in runs) else str(sum(r[1] for r in runs))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bench_qbf")
    ap.add_argument("--before")
    ap.add_argument("--timeout", type=float, default=120.0)
    a = ap.parse_args()
    head = "| n | blocks | true | "
    rule = "|---|--------|------|"
    if a.before:
        head += "before s | before nodes | "
        rule += "----------|--------------|"
    head += "time s | nodes | depqbf s |"
    rule += "--------|-------|----------|"
    print(head)
    print(rule)
    with tempfile.TemporaryDirectory() as tmp:
        for n in SIZES:
            for blocks in sorted(RATIO):
                now, old, dep = [], [], []
                for seed in range(SEEDS):
                    path = os.path.join(tmp, "f.qdimacs")
                    with open(path, "w") as f:
                        f.write(formula(n, blocks, seed))
                    d = depqbf(path, a.timeout)
                    dep.append(d)
                    for binary, runs in ((a.bench_qbf, now), (a.before, old)):
                        if binary is None:
                            continue
                        r = tavelin(binary, path, a.timeout)
                        if r is not None and d is not None and r[0] != d[0]:
                            sys.exit("answers differ on n %d, %d blocks, seed %d" % (n, blocks, seed))
                        runs.append(r)
                truths = sum(1 for d in dep if d is not None and d[0])
                row = "| %d | %d | %d/%d | " % (n, blocks, truths, SEEDS)
                if a.before:
                    row += "%s | %s | " % (cell(old, 2), nodes(old))
                row += "%s | %s | %s |" % (cell(now, 2), nodes(now), cell(dep, 1))
                print(row, flush=True)


if __name__ == "__main__":
    main()
