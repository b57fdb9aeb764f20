#!/usr/bin/env python3
"""Counts the vote lines whose rescaled count differs from a check made another way, over random
scenarios on a generated 338-district file: what the guide and the manual page say of it.

The program's count is the reference model's (tests/reference/oracle.py): the ratio a double,
the product formed with a 64-bit significand and rounded half to even. The checks are exact
arithmetic (count x wanted / current, rounded half to even) and awk's (count x the double ratio
in double precision, rounded as printf "%.0f" does).

    bench/rounding_differences.py [--scenarios 200] [--seed 2027]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "reference"))
import oracle  # noqa: E402


def vote_lines(working_copy):
    """Each vote line that is rescaled (not a marker's block) as (party, count)."""
    votes = []
    lines = iter(oracle.lines_of(working_copy))
    for line in lines:
        if line in oracle.PARTIES:
            vote = next(lines, b"")
            if not vote.startswith(b"/"):
                votes.append((oracle.PARTIES.index(line), oracle.integer(vote)))
    return votes


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scenarios", type=int, default=200)
    parser.add_argument("--seed", type=int, default=2027)
    arguments = parser.parse_args()
    rng = random.Random(arguments.seed)
    with tempfile.NamedTemporaryFile(suffix=".vtq") as file:
        subprocess.run([sys.executable, os.path.join(HERE, "generate_ridings.py"), file.name,
                        "--districts", "338"], check=True)
        source = file.read()
    working_copy = oracle.compact(source)
    current = oracle.shares(working_copy)
    votes = vote_lines(working_copy)
    lines = exact_differences = awk_differences = 0
    for _ in range(arguments.scenarios):
        wanted = list(current)
        for party in rng.sample(range(len(current)), rng.randint(1, 5)):
            wanted[party] = rng.randint(0, 6000)
        ratios = [oracle.ratio(c, w) for c, w in zip(current, wanted)]
        for party, count in votes:
            written = oracle.round_half_even(oracle.to_significand(count * ratios[party], 64))
            exact = (Fraction(count * wanted[party], current[party]) if current[party] >= 1
                     else count * ratios[party])
            exact_differences += written != oracle.round_half_even(exact)
            awk_differences += written != round(count * float(ratios[party]))
            lines += 1
    print(f"{lines} vote lines ({len(votes)} a file, {arguments.scenarios} scenarios): "
          f"{exact_differences} differ from exact arithmetic, {awk_differences} from awk's")


if __name__ == "__main__":
    main()
