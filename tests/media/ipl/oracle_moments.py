"""Moments of every kind (moments_oracle_test.cpp)."""
import numpy as np

from oracle_support import cases, differs, region, same

ORDERS = [(m, n) for m in range(4) for n in range(4) if m + n <= 3]


def table(values, xs, ys):
    out = np.zeros((4, 4))
    for m, n in ORDERS:
        out[m, n] = np.sum(xs**m * ys**n * values)
    return out


def normalized(moments, m00):
    # Over the zeroth moment to the power (m + n) / 2 + 1; nothing to normalise by, 0.
    out = np.zeros((4, 4))
    for m, n in ORDERS:
        out[m, n] = moments[m, n] / m00 ** ((m + n) / 2 + 1) if m00 else 0
    return out


def close(what, got, expected, relative):
    same(what, got, expected, tolerance=relative * max(np.abs(expected).max(), 1e-300))


def kinds():
    # x the column and y the memory row in the whole image, whatever the region and origin.
    for k, f, case in cases():
        src = case("src")
        rows, cols, chans = region(f, "src", src)
        values = src[rows, cols, chans][:, :, 0]
        ys, xs = np.mgrid[rows, cols].astype(np.float64)
        spatial = table(values, xs, ys)
        m00 = spatial[0, 0]
        xb, yb = (spatial[1, 0] / m00, spatial[0, 1] / m00) if m00 else (0, 0)
        central = table(values, xs - xb, ys - yb) if m00 else np.zeros((4, 4))
        close(f"case {k}: spatial", case("spatial"), spatial, 1e-9)
        close(f"case {k}: central", case("central"), central, 1e-6)
        close(f"case {k}: normalized spatial", case("normalized_spatial"),
              normalized(spatial, m00), 1e-9)
        close(f"case {k}: normalized central", case("normalized_central"),
              normalized(central, m00), 1e-6)
        if rows.start or cols.start:
            corner = table(values, xs - cols.start, ys - rows.start)
            differs(f"case {k}: the region's corner", normalized(spatial, m00),
                    normalized(corner, m00))
