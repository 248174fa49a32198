#!/usr/bin/env python3
"""Times two commands as whole processes, in turn (A B A B ...), so a machine whose speed
drifts slows both alike. Prints one line: each command's median wall time with its minor
page faults (median) and peak memory (largest run), and the median of the pairwise ratios
A / B against a target.

usage: compare_runs.py --runs N --label TEXT --target X --name-a TEXT --name-b TEXT \\
                       -- COMMAND_A ... --vs COMMAND_B ...
Either command failing stops the run with its exit status.
"""
import argparse
import os
import statistics
import sys
import time


def run_once(command):
    """Wall seconds, minor page faults and peak resident kilobytes of one run."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter()
        pid = os.posix_spawnp(command[0], command, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                            (os.POSIX_SPAWN_DUP2, devnull, 2)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.close(devnull)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"compare_runs: {' '.join(command)} failed with status {code}")
    return wall, usage.ru_minflt, usage.ru_maxrss


def main():
    args = sys.argv[1:]
    if "--" not in args or "--vs" not in args:
        sys.exit(__doc__)
    split = args.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--label", default="")
    parser.add_argument("--target", type=float, default=None)
    parser.add_argument("--name-a", default="A")
    parser.add_argument("--name-b", default="B")
    options = parser.parse_args(args[:split])
    rest = args[split + 1:]
    vs = rest.index("--vs")
    command_a, command_b = rest[:vs], rest[vs + 1:]

    run_once(command_a)  # warm-up: page cache, dynamic loader caches
    run_once(command_b)
    a_runs, b_runs = [], []
    for _ in range(options.runs):
        a_runs.append(run_once(command_a))
        b_runs.append(run_once(command_b))

    def describe(name, runs):
        wall = statistics.median(r[0] for r in runs) * 1000
        faults = int(statistics.median(r[1] for r in runs))
        peak = max(r[2] for r in runs) / 1024
        return f"{name} {wall:.1f} ms ({faults} faults, {peak:.1f} MB)"

    ratio = statistics.median(a[0] / b[0] for a, b in zip(a_runs, b_runs))
    target = f"  (target <= {options.target:g})" if options.target is not None else ""
    print(f"{options.label}{describe(options.name_a, a_runs)}   {describe(options.name_b, b_runs)}"
          f"   ratio {ratio:.2f}{target}", flush=True)


if __name__ == "__main__":
    main()
