"""The linear layout's circle field written with ezdxf, one CIRCLE per dot:
the comparison for parvel-batch's speed and memory on the same field.

    linear_field_ezdxf.py OUT.dxf [--zone X Y] [--two-sided] [--random] [--seed N]

Defaults are the linear window's: circles 0.05 -> 0.12, X pitch 0.18 -> 0.14,
Y pitch 0.22 -> 0.15, staggered columns, zone 10 x 8, start point 0,0.
"""
import argparse
import math
import random
import struct

import ezdxf


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def column_count(e, f, mean, length):
    def reaches(extent):
        return extent + mean - length > 1e-7

    largest = abs(e) + 2 * abs(f - e)
    L = 0
    while True:
        if L > 16:
            closed = (L - 1) * e + (L + 1) * (f - e) / 2
            if not reaches(closed + 1.2e-7 * L * L * largest + 1e-9):
                L += 1
                continue
        total = 0.0
        if L >= 2:
            step = (f - e) / ((3 if L == 2 else L) - 2)
            for i in range(2, L + 1):
                total = f32(total + (e + (i - (2 if i == 2 else 1)) * step))
        if reaches(total):
            return L - 1
        L += 1


def field(a, c, e, f, g, h, lx, ly, staggered, two_sided, jitter, rng):
    """Yields (x, y, radius) of every dot."""
    lx = f32(lx / 2) if two_sided else lx
    n = column_count(e, f, f32((a + c) / 2), lx)
    if n < 1:
        return
    dx = f32((f - e) / (n - 2)) if n != 2 else 0.0
    da = f32((c - a) / (n - 1)) if n != 1 else 0.0
    dp = f32((h - g) / (n - 1)) if n != 1 else 0.0
    half = f32(ly + 0.02) / 2
    xs, x = [], 0.0
    for i in range(1, n + 1):
        xs.append(x)
        x = f32(x + e + (i - 1) * dx)
    axis = xs[-1]

    def offset(free):
        sign = -1 if rng.randint(0, 1) == 0 else 1
        bound = math.trunc(free * 1000 / 2) if free > 0 else 0
        return sign * (rng.randint(0, bound) if bound >= 1 else 0) / 1000

    for i in range(1, n + 1):
        r = f32((a + (i - 1) * da) / 2)
        p = f32(g + (i - 1) * dp)
        gap = f32(e + (i - 2) * dx) if i >= 2 else f32(e + dx)
        if staggered and i % 2 == 0:
            rows = 2 * (math.trunc((half - r - p / 2) / p) + 1)
            low = -(rows / 2 - 0.5) * p
        else:
            rows = 2 * math.trunc((half - r) / p) + 1
            low = -(rows - 1) * p / 2
        sides = [xs[i - 1]] + ([2 * axis - xs[i - 1]] if two_sided and i < n else [])
        for cx in sides:
            for j in range(rows):
                y = low + j * p
                if jitter:
                    yield cx + offset(gap - 2 * r), y + offset(p - 2 * r), r
                else:
                    yield cx, y, r


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--zone", nargs=2, type=float, default=[10, 8])
    parser.add_argument("--two-sided", action="store_true")
    parser.add_argument("--random", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    count = 0
    for x, y, r in field(f32(0.05), f32(0.12), f32(0.18), f32(0.14), f32(0.22), f32(0.15),
                         f32(args.zone[0]), f32(args.zone[1]), True, args.two_sided, args.random,
                         random.Random(args.seed)):
        msp.add_circle((x, y), r)
        count += 1
    doc.saveas(args.out)
    print(count)


if __name__ == "__main__":
    main()
