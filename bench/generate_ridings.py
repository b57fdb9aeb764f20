#!/usr/bin/env python3
"""Writes a large, realistic district data file (Windows-1252, CR LF) for tests and benchmarks.

Each district has a comment line, its number, name and province, and a block for a random
choice of the thirteen parties: the party's name, sometimes a marker line, and the vote count.
Empty lines and comment lines stand between districts, as in files prepared by hand.
"""
import argparse
import random

PARTIES = [
    "Liberal", "Conservative", "New Democratic", "Bloc Qu\u00e9b\u00e9cois", "Green",
    "Marijuana", "Christian Heritage", "Marxist-Leninist", "Canadian Action",
    "Progressive Canadian", "Communist", "Libertarian", "Independent",
]
PROVINCES = ["NL", "PE", "NS", "NB", "QC", "ON", "MB", "SK", "AB", "BC", "YT", "NT", "NU"]
PLACES = ["Avalon", "Beauport", "Trois-Rivi\u00e8res", "Ottawa", "Saint-Laurent", "Regina",
          "Kingsway", "Bras d'Or", "Montr\u00e9al", "L\u00e9vis", "Lumsden", "Yukon", "Nunavut"]


def district_lines(rng, number):
    lines = [f"// District {number}", str(10000 + number),
             f"{rng.choice(PLACES)}\u2014{rng.choice(PLACES)} {number}", rng.choice(PROVINCES)]
    for party in rng.sample(PARTIES, rng.randint(3, 9)):
        lines.append(party)
        if rng.random() < 0.05:
            lines.append("/incumbent")
        lines.append(str(rng.choice((0, rng.randint(1, 900), rng.randint(1000, 60000)))))
    lines.append("")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output")
    parser.add_argument("--districts", type=int, help="number of districts")
    parser.add_argument("--megabytes", type=float, help="size to reach instead of a count")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    limit = int(args.megabytes * 1e6) if args.megabytes else None
    written = 0
    with open(args.output, "wb") as out:
        header = ["/// Generated district data", "/// one block per party", ""]
        out.write(("\r\n".join(header) + "\r\n").encode("cp1252"))
        number = 0
        while (limit is None and number < args.districts) or (limit and written < limit):
            chunk = []
            for _ in range(1000 if limit else min(1000, args.districts - number)):
                chunk += district_lines(rng, number)
                number += 1
            data = ("\r\n".join(chunk) + "\r\n").encode("cp1252")
            out.write(data)
            written += len(data)


if __name__ == "__main__":
    main()
