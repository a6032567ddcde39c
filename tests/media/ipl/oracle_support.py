"""What the oracle's cases share: the case folder's files, comparisons and the layer's layouts.

The test wrote its inputs and the layer's outputs into the folder named on the command line as
.npy files (images as float64 arrays of shape (height, width, channels), whatever their depth)
and the facts of each case as .json objects of numbers."""
import json
import sys

import numpy as np

folder = sys.argv[2]


def load(name):
    return np.load(f"{folder}/{name}.npy")


def facts(name):
    with open(f"{folder}/{name}.json") as f:
        return json.load(f)


def cases():
    """The cases of a table: index, facts and a loader of the case's own files."""
    for k in range(int(load("count")[0])):
        yield k, facts(f"c{k}"), (lambda name, k=k: load(f"c{k}_{name}"))


def same(what, got, expected, tolerance=0.0):
    got = np.asarray(got, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    if got.shape != expected.shape:
        sys.exit(f"{what}: shape {got.shape}, expected {expected.shape}")
    diff = np.abs(got - expected)
    # Infinities of one sign are equal, and so are two NaNs.
    diff[np.isinf(got) & (got == expected)] = 0
    diff[np.isnan(got) & np.isnan(expected)] = 0
    if diff.max(initial=0) > tolerance or np.isnan(diff).any():
        where = np.unravel_index(np.nanargmax(np.where(np.isnan(diff), np.inf, diff)), diff.shape)
        sys.exit(f"{what}: at {where} got {got[where]}, expected {expected[where]}")


def differs(what, ours, opencv):
    if np.array_equal(np.asarray(ours, dtype=np.float64), np.asarray(opencv, dtype=np.float64)):
        sys.exit(f"{what}: OpenCV's own rule gives the same result, the case shows nothing")


def planar_bytes(values, width_step, dtype):
    """Planar memory: one plane per channel, rows padded to width_step bytes."""
    h, w, c = values.shape
    rows = values.astype(dtype).transpose(2, 0, 1).reshape(c * h, w).view(np.uint8)
    padded = np.zeros((c * h, width_step), np.uint8)
    padded[:, : rows.shape[1]] = rows
    return padded.reshape(-1)


# Depths as the test writes them: bits, negative when signed; 1 is 1-bit, 32 float.
DTYPES = {1: np.uint8, 8: np.uint8, -8: np.int8, 16: np.uint16, -16: np.int16, -32: np.int32,
          32: np.float32}


def depth(f, side):
    return int(f[f"{side}_depth"])


def dtype(f, side):
    return DTYPES[depth(f, side)]


def limits(f, side):
    d = depth(f, side)
    if d == 1:
        return 0, 1
    if d == 32:
        return -np.inf, np.inf
    info = np.iinfo(DTYPES[d])
    return info.min, info.max


def saturate(values, f, side):
    """Values as the layer stores them in a side's depth: rounded to nearest (half to even, as
    OpenCV rounds) and saturated; float keeps single precision; 1-bit is 1 for non-zero."""
    values = np.asarray(values, dtype=np.float64)
    d = depth(f, side)
    if d == 1:
        return (values != 0).astype(np.float64)
    if d == 32:
        return values.astype(np.float32).astype(np.float64)
    return np.clip(np.rint(values), *limits(f, side))


def region(f, side, image):
    """The (rows, columns, channels) slices of a side's region of interest in its image."""
    h, w, c = image.shape
    if f"{side}_w" not in f:
        return slice(0, h), slice(0, w), slice(0, c)
    x, y, rw, rh, coi = (int(f[f"{side}_{k}"]) for k in ("x", "y", "w", "h", "coi"))
    x0, y0 = min(max(x, 0), w), min(max(y, 0), h)
    x1, y1 = min(max(x + rw, x0), w), min(max(y + rh, y0), h)
    channels = slice(coi - 1, coi) if coi else slice(0, c)
    return slice(y0, y1), slice(x0, x1), channels


def put(before, f, side, values):
    """The side's image after writing `values` into its region's top-left corner."""
    out = before.copy()
    rows, cols, chans = region(f, side, before)
    h = min(rows.stop - rows.start, values.shape[0])
    w = min(cols.stop - cols.start, values.shape[1])
    out[rows.start : rows.start + h, cols.start : cols.start + w, chans] = values[:h, :w]
    return out
