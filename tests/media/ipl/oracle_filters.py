"""Neighbourhood operations: morphology, minimum and maximum, fixed filters and the blur
(morphology_oracle_test.cpp, filters_oracle_test.cpp). Each is computed here over the whole
source image, with the image's border mode beyond its edges, and then read in the region."""
import cv2
import numpy as np

from oracle_support import cases, depth, differs, limits, put, region, same, saturate

# The layer's border modes as numpy's pad modes; "absent" pixels never win a minimum or maximum.
BORDERS = {0: "constant", 1: "edge", 2: "symmetric", 3: "wrap"}


def padded(values, reach, mode, reduce=None):
    left, top, right, bottom = reach
    pads = ((top, bottom), (left, right), (0, 0))
    if mode == "absent":
        return np.pad(values, pads, constant_values=np.inf if reduce is np.min else -np.inf)
    if mode == "constant":
        return np.pad(values, pads, constant_values=0)
    return np.pad(values, pads, mode=mode)


def windows(values, cols, rows, ax, ay, mode, reduce=None):
    """Each pixel's cols × rows neighbourhood at anchor (ax, ay), as a stack of shifted images."""
    h, w = values.shape[:2]
    p = padded(values, (ax, ay, cols - 1 - ax, rows - 1 - ay), mode, reduce)
    return np.stack([p[j : j + h, i : i + w] for j in range(rows) for i in range(cols)])


def taken(f, src):
    """The source's channels taken, whole (as float64), and the region's rows and columns."""
    rows, cols, chans = region(f, "src", src)
    return src[:, :, chans].astype(np.float64), rows, cols


def check_integer_rounding(what, got, exact, f):
    """Integer results are the exact ones saturated and rounded to nearest, either way at a tie."""
    if depth(f, "dst") == 32:
        same(what, got, exact.astype(np.float32), tolerance=1e-3 * max(1, np.abs(exact).max()))
        return
    low, high = limits(f, "dst")
    same(what, got, np.clip(exact, low, high), tolerance=0.5 + 1e-6)


def morphology():
    # 3 x 3 steps repeated; nothing beyond the image's edges ever wins.
    steps = {0: [np.min], 1: [np.max], 2: [np.min, np.max], 3: [np.max, np.min]}
    for k, f, case in cases():
        src, before = case("src"), case("before")
        values, rows, cols = taken(f, src)
        n = int(f["iterations"])
        for reduce in steps[int(f["operation"])]:
            for _ in range(n):
                values = reduce(windows(values, 3, 3, 1, 1, "absent", reduce), axis=0)
        result = values[rows, cols]
        same(f"case {k}", case("out"), put(before, f, "dst", saturate(result, f, "dst")))
        if int(f["operation"]) == 2 and depth(f, "src") == 8 and "src_w" in f:
            alone = np.ascontiguousarray(src[rows, cols].astype(np.uint8))
            opencv = cv2.morphologyEx(alone, cv2.MORPH_OPEN, np.ones((3, 3), np.uint8),
                                      iterations=n)
            differs(f"case {k}: the region alone", result[:, :, 0], opencv)


def extremes():
    # Any neighbourhood and anchor; a constant border never wins, the others follow the mode.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        values, rows, cols = taken(f, src)
        reduce = np.max if f["maximum"] else np.min
        mode = BORDERS[int(f["border"])]
        stack = windows(values, int(f["cols"]), int(f["rows"]), int(f["ax"]), int(f["ay"]),
                        "absent" if mode == "constant" else mode, reduce)
        result = reduce(stack, axis=0)[rows, cols]
        same(f"case {k}", case("out"), put(before, f, "dst", saturate(result, f, "dst")))


KERNELS = [
    [[-1, 0, 1], [-1, 0, 1], [-1, 0, 1]],  # Prewitt vertical
    [[1, 1, 1], [0, 0, 0], [-1, -1, -1]],  # Prewitt horizontal
    [[-1, 0, 1], [-2, 0, 2], [-1, 0, 1]],  # Sobel vertical
    [[1, 2, 1], [0, 0, 0], [-1, -2, -1]],  # Sobel horizontal
    [[-1, -1, -1], [-1, 8, -1], [-1, -1, -1]],  # Laplacian 3 x 3
    [[-1, -3, -4, -3, -1], [-3, 0, 6, 0, -3], [-4, 6, 20, 6, -4], [-3, 0, 6, 0, -3],
     [-1, -3, -4, -3, -1]],  # Laplacian 5 x 5
    np.array([[1, 2, 1], [2, 4, 2], [1, 2, 1]]) / 16,  # Gaussian 3 x 3
    np.array([[2, 7, 12, 7, 2], [7, 31, 52, 31, 7], [12, 52, 127, 52, 12], [7, 31, 52, 31, 7],
              [2, 7, 12, 7, 2]]) / 571,  # Gaussian 5 x 5
    [[-1, -1, -1], [-1, 8, -1], [-1, -1, -1]],  # high-pass 3 x 3
    np.where(np.arange(25).reshape(5, 5) == 12, 24, -1),  # high-pass 5 x 5
    np.array([[-1, -1, -1], [-1, 16, -1], [-1, -1, -1]]) / 8,  # sharpen 3 x 3
]


def fixed():
    # Each kernel centred on the pixel, weighing its neighbours as laid out (not mirrored).
    for k, f, case in cases():
        src, before = case("src"), case("before")
        values, rows, cols = taken(f, src)
        kernel = np.asarray(KERNELS[int(f["filter"])], dtype=np.float64)
        n = kernel.shape[0]
        stack = windows(values, n, n, n // 2, n // 2, BORDERS[int(f["border"])])
        exact = np.tensordot(kernel.reshape(-1), stack, axes=1)[rows, cols]
        got = case("out")
        dst_rows, dst_cols, dst_chans = region(f, "dst", got)
        h, w = exact.shape[:2]
        outside = before.copy()
        outside[dst_rows.start : dst_rows.start + h, dst_cols.start : dst_cols.start + w,
                dst_chans] = got[dst_rows.start : dst_rows.start + h,
                                 dst_cols.start : dst_cols.start + w, dst_chans]
        same(f"case {k}: outside the region", got, outside)
        check_integer_rounding(f"case {k}", got[dst_rows.start : dst_rows.start + h,
                                                dst_cols.start : dst_cols.start + w, dst_chans],
                               exact, f)


def blur():
    # The neighbourhood's mean; a wrapping border reaches round to the image's opposite edge.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        values, rows, cols = taken(f, src)
        mode = BORDERS[int(f["border"])]
        stack = windows(values, int(f["cols"]), int(f["rows"]), int(f["ax"]), int(f["ay"]), mode)
        exact = stack.mean(axis=0)[rows, cols]
        got = case("out")
        dst_rows, dst_cols, dst_chans = region(f, "dst", got)
        h, w = exact.shape[:2]
        inside = (slice(dst_rows.start, dst_rows.start + h),
                  slice(dst_cols.start, dst_cols.start + w), dst_chans)
        outside = before.copy()
        outside[inside] = got[inside]
        same(f"case {k}: outside the region", got, outside)
        check_integer_rounding(f"case {k}", got[inside], exact, f)
        if mode == "wrap":
            differs(f"case {k}: wrap", np.rint(exact),
                    np.rint(windows(values, int(f["cols"]), int(f["rows"]), int(f["ax"]),
                                    int(f["ay"]), "symmetric").mean(axis=0)[rows, cols]))
