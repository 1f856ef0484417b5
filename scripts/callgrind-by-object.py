#!/usr/bin/python3
"""Sums a callgrind profile's own (self) instruction counts by the module
they ran in, so a run of the host path splits into the engine's module and
the plug-in's own code (with what it calls in the C and C++ libraries).

    callgrind-by-object.py <callgrind.out> [divisor] [module]

Prints each module's count, largest first, divided by the divisor (the
number of measured blocks, for a count per block) when one is given. With a
module (a part of its path, e.g. libtrellionEngine), also the instructions
spent in calls into that module from outside it, whatever it called in turn
(the C library's copies included), and the rest: the caller's own share."""

import collections
import re
import sys


def names(kind, text, table):
    """A compressed name "(n) name" defines n; "(n)" alone refers to it."""
    match = re.match(r"\((\d+)\)(?: (.*))?$", text)
    if match is None:
        return text
    key = (kind, match.group(1))
    if match.group(2) is not None:
        table[key] = match.group(2)
    return table.get(key, text)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    divisor = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    split = sys.argv[3] if len(sys.argv) > 3 else None
    table = {}
    totals = collections.Counter()
    current = "?"
    callee = None
    skip_next_cost = False
    entered = 0  # inclusive cost of calls into the split module from outside it
    with open(sys.argv[1], encoding="utf-8", errors="replace") as profile:
        for line in profile:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                current = names("ob", line[3:], table)
            elif line.startswith("cob="):
                callee = names("ob", line[4:], table)
            elif line.startswith("calls="):
                skip_next_cost = True
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                if skip_next_cost:
                    # The inclusive cost of the call: counted only at the module's door.
                    target = callee if callee is not None else current
                    fields = line.split()
                    if split and split in target and split not in current and len(fields) > 1:
                        entered += int(fields[1])
                    skip_next_cost = False
                    callee = None
                    continue
                fields = line.split()
                if len(fields) > 1:
                    totals[current] += int(fields[1])
    whole = sum(totals.values())
    for module, cost in totals.most_common():
        print(f"{cost / divisor:14.1f}  {100.0 * cost / whole if whole else 0.0:5.1f} %  {module}")
    print(f"{whole / divisor:14.1f}  total")
    if split:
        print(f"{entered / divisor:14.1f}  in calls into {split}")
        print(f"{(whole - entered) / divisor:14.1f}  the rest (the caller's own)")


if __name__ == "__main__":
    main()
