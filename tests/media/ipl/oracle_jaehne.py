"""The concentric test image (jaehne_oracle_test.cpp)."""
import numpy as np

from oracle_support import cases, depth, limits, same, saturate


def rings():
    # sin(pi/2 r^2 / size), r the distance from the centre (width/2, height/2) and size the
    # longer side, scaled from -1..1 onto the depth's range (float keeps -1..1).
    for k, f, case in cases():
        got = case("out")
        h, w = got.shape[:2]
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
        r2 = (xs - w / 2) ** 2 + (ys - h / 2) ** 2
        wave = np.sin(np.pi / 2 * r2 / max(w, h))
        low, high = (-1.0, 1.0) if depth(f, "dst") == 32 else limits(f, "dst")
        expected = saturate(low + (wave + 1) / 2 * (high - low), f, "dst")[:, :, None]
        same(f"case {k}", got, expected, tolerance=1e-6 if depth(f, "dst") == 32 else 0)
