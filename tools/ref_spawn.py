#!/usr/bin/env python3
"""Spawn table of the chase benchmark: python3 tools/ref_spawn.py N"""
import math
import sys


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.stderr.write("usage: ref_spawn.py N   (N >= 1)\n")
        return 2
    n = int(sys.argv[1])
    s = 1

    def next_unit():
        nonlocal s
        s = (1664525 * s + 1013904223) % 2**32
        return s / 2**32

    print(f"{'i':>5}  {'distance':>12}  {'angle':>11}  {'x':>13}  {'y':>13}")
    for i in range(n):
        d = 12 + 6 * next_unit()
        a = 2 * math.pi * next_unit()
        print(f"{i:>5}  {d:12.9f}  {a:11.9f}  {d * math.cos(a):13.9f}  {d * math.sin(a):13.9f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
