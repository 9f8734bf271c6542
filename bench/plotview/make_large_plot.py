#!/usr/bin/env python3
"""Writes the large plot of the render comparison: 200 000 random polylines and 4 000 circles
over the whole A0 sheet of the HP7585 (hard-clip limits -22790..22790 by -16340..16340), in
eight pens. The same file every time (a fixed seed).

usage: make_large_plot.py OUT.plt
"""
import random
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(13)
    xmax, ymax = 22790, 16340
    out = ["IN;"]
    for i in range(200000):
        if i % 2500 == 0:
            out.append("SP%d;" % (1 + (i // 2500) % 8))
        x, y = rng.randint(-xmax, xmax), rng.randint(-ymax, ymax)
        start = "%d,%d" % (x, y)
        points = []
        for _ in range(rng.randint(1, 3)):
            x = min(max(x + rng.randint(-800, 800), -xmax), xmax)
            y = min(max(y + rng.randint(-800, 800), -ymax), ymax)
            points.append("%d,%d" % (x, y))
        out.append("PU%s;PD%s;" % (start, ",".join(points)))
        if i % 50 == 0:
            out.append("PU%d,%d;CI%d;" % (rng.randint(-xmax, xmax), rng.randint(-ymax, ymax),
                                         rng.randint(40, 1000)))
    out.append("PU;SP0;\n")
    with open(sys.argv[1], "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
