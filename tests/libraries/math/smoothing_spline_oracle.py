#!/usr/bin/env python3
"""The smoothing spline computed independently with scipy, for the spline test.

Reads cases from standard input, one per line:
    M p x1 .. xN ; y1 .. yN ; t1 .. tK
and prints one line per case with the spline's values at t1 .. tK. The spline minimises
    sum (y(i) - s(x(i)))^2 + p * integral of s^(M)(t)^2 dt
over all functions, which is the natural spline of degree 2M - 1 with knots at the abscissae; beyond
the ends it continues as the polynomial of degree M - 1 of its end. p = 0 gives the natural
interpolating spline, p = inf the least-squares polynomial of degree M - 1.
"""
import math
import sys

import numpy as np
from scipy.interpolate import BSpline, make_interp_spline
from scipy.linalg import null_space


def natural_interpolant(x, y, m):
    k = 2 * m - 1
    if m == 1:
        return make_interp_spline(x, y, k=1)
    ends = [(d, 0.0) for d in range(m, k)]
    return make_interp_spline(x, y, k=k, bc_type=(ends, ends))


def penalised_fit(x, y, m, p):
    """The minimiser over the natural splines of degree 2M - 1 with knots at x.

    The B-splines with these knots are constrained to zero derivatives of orders M .. 2M - 2 at
    both ends (which leaves the N-dimensional natural splines), and the penalised least-squares
    problem is solved as one stacked least-squares system, never through normal equations.
    """
    k = 2 * m - 1
    knots = np.concatenate(([x[0]] * (k + 1), x[1:-1], [x[-1]] * (k + 1)))
    count = len(knots) - k - 1
    basis = [BSpline(knots, np.eye(count)[j], k) for j in range(count)]
    design = np.array([b(x) for b in basis]).T
    ends = [[b.derivative(d)(edge) for b in basis] for d in range(m, k) for edge in (x[0], x[-1])]
    natural = null_space(np.array(ends)) if ends else np.eye(count)
    nodes, weights = np.polynomial.legendre.leggauss(m + 2)
    rows = []
    for a, b in zip(x[:-1], x[1:]):
        points = 0.5 * (b - a) * nodes + 0.5 * (a + b)
        scale = np.sqrt(weights * 0.5 * (b - a))
        rows.append(np.array([bs.derivative(m)(points) for bs in basis]).T * scale[:, None])
    roughness = np.vstack(rows) @ natural
    system = np.vstack((design @ natural, np.sqrt(p) * roughness))
    target = np.concatenate((y, np.zeros(len(roughness))))
    solution = np.linalg.lstsq(system, target, rcond=None)[0]
    return BSpline(knots, natural @ solution, k)


def evaluate(spline, x, m, t):
    """Inside the knots the spline; outside, the Taylor polynomial of degree M - 1 of its end."""
    if x[0] <= t <= x[-1]:
        return float(spline(t))
    edge = x[0] if t < x[0] else x[-1]
    return float(spline(edge)) + sum(
        float(spline.derivative(r)(edge)) * (t - edge) ** r / math.factorial(r) for r in range(1, m))


def main():
    for line in sys.stdin:
        if not line.strip():
            continue
        head, ys, ts = line.split(';')
        fields = head.split()
        m, p = int(fields[0]), float(fields[1])
        x = np.array([float(v) for v in fields[2:]])
        y = np.array([float(v) for v in ys.split()])
        t = [float(v) for v in ts.split()]
        # Abscissae mapped onto [0, 1] keep the normal equations well conditioned; the penalty of
        # the M-th derivative scales by span^(1 - 2M).
        origin, span = x[0], x[-1] - x[0]
        x = (x - origin) / span
        t = [(v - origin) / span for v in t]
        p *= span ** (1 - 2 * m)
        if math.isinf(p):
            poly = np.polyfit(x, y, m - 1)
            values = [float(np.polyval(poly, v)) for v in t]
        else:
            spline = natural_interpolant(x, y, m) if p == 0 else penalised_fit(x, y, m, p)
            values = [evaluate(spline, x, m, v) for v in t]
        print(' '.join(repr(v) for v in values))


if __name__ == '__main__':
    main()
