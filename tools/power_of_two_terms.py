#!/usr/bin/env python3
"""Prints the table and the polynomial of src/platform/power_of_two.h, worked out in 60-digit
decimals: 2^(j/128) for j = 0..127, each the double nearest the true value, and c1..c3 with
2^r - 1 ~ r (c1 + c2 r + c3 r^2) for r within ±1/256, fitted through the Chebyshev points of
that range. It also prints the fit's worst relative error, in powers of two, over the range."""
import math
from decimal import Decimal, getcontext

getcontext().prec = 60
LN2 = Decimal(2).ln()
STEPS = 128
HALF = Decimal(1) / (2 * STEPS)


def two_to(x):
    return (x * LN2).exp()


def nearest_double(v):
    """The double nearest v, checked against its neighbours in decimals."""
    d = float(v)
    for other in (math.nextafter(d, -math.inf), math.nextafter(d, math.inf)):
        if abs(Decimal(other) - v) < abs(Decimal(d) - v):
            d = other
    return d


def quotient(r):
    """(2^r - 1) / r, the function the polynomial stands for."""
    return (two_to(r) - 1) / r if r else LN2


def fit(terms):
    points = [HALF * Decimal(math.cos(math.pi * (2 * i + 1) / (2 * terms))) for i in range(terms)]
    rows = [[p**k for k in range(terms)] + [quotient(p)] for p in points]
    for i in range(terms):  # Gauss-Jordan; the points are distinct, the pivots far from zero
        rows[i] = [v / rows[i][i] for v in rows[i]]
        for j in range(terms):
            if j != i:
                rows[j] = [a - rows[j][i] * b for a, b in zip(rows[j], rows[i])]
    return [nearest_double(row[-1]) for row in rows]


def worst_error(c):
    worst = Decimal(0)
    for i in range(-2000, 2001):
        r = HALF * i / 2000
        poly = Decimal(0)
        for ck in reversed(c):
            poly = poly * r + Decimal(ck)
        worst = max(worst, abs((1 + r * poly) / two_to(r) - 1))
    return math.log2(worst)


table = [nearest_double(two_to(Decimal(j) / STEPS)) for j in range(STEPS)]
print("// clang-format off")
print("inline constexpr double kTwoToSteps[kSteps] = {")
for i in range(0, STEPS, 4):
    print("    " + ", ".join(repr(v) for v in table[i:i + 4]) + ",")
print("};")
print("// clang-format on")
c = fit(3)
print("inline constexpr double kTerms[3] = {" + ", ".join(repr(v) for v in c) + "};")
print(f"// worst relative error of the fit: 2^{worst_error(c):.2f}")
