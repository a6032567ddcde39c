"""What the threshold, bit reduction and depth scaling blocks must give, by numpy.

Usage: threshold_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one
case a line: the case's name and its words, as each family below reads them) and, for each case,
the block's input (`in_<name>`) and output (`out_<name>`) as .npy files of shape (height, width,
channels), a 1-bit image as 0 and 1. Exit code 0: every case agrees; 1: the first that does not,
described."""
import math
import sys

import numpy as np

from oracle_cases import CaseFolder, same

family, folder = sys.argv[1], sys.argv[2]

RANGES = {"1u": (0, 1), "8u": (0, 255), "8s": (-128, 127), "16u": (0, 65535),
          "16s": (-32768, 32767), "32s": (-(2**31), 2**31 - 1)}

# Error diffusion: (dx, dy, weight) of the pixels right of and below the one quantised.
FLOYD_STEINBERG = [(1, 0, 7 / 16), (-1, 1, 3 / 16), (0, 1, 5 / 16), (1, 1, 1 / 16)]


def five_by_three(weights, total):
    """The 5-wide kernels of Jarvis-Judice-Ninke and Stucki: `weights` holds the row of the
    pixel (the two to its right) and the two rows below (five each)."""
    right, below, further = weights
    spreads = [(1, 0, right[0] / total), (2, 0, right[1] / total)]
    spreads += [(dx, 1, w / total) for dx, w in zip(range(-2, 3), below)]
    spreads += [(dx, 2, w / total) for dx, w in zip(range(-2, 3), further)]
    return spreads


KERNELS = {"none": [], "fs": FLOYD_STEINBERG,
           "jjn": five_by_three(([7, 5], [3, 5, 7, 5, 3], [1, 3, 5, 3, 1]), 48),
           "stucki": five_by_three(([8, 4], [2, 4, 8, 4, 2], [1, 2, 4, 2, 1]), 42)}


case_folder = CaseFolder(folder)
load, cases = case_folder.load, case_folder.cases


def rounded(what, got, exact, depth, single=False):
    """An integer depth: the exact value rounded to nearest (either neighbour where arithmetic
    leaves it next to a tie: in single precision when `single`, for a float source) and clipped;
    float: within float precision."""
    exact = np.asarray(exact, np.float64)
    if depth == "32f":
        same(what, got, exact, 1e-6 * max(1.0, np.abs(exact).max(initial=0)))
        return
    low, high = RANGES[depth]
    clipped = np.clip(exact, low, high)
    slack = 2.0**-23 * np.abs(clipped).max(initial=0) if single else 1e-6
    same(what, got, clipped, 0.5 + slack)


def threshold():
    # name, depth, threshold, output depth: at or above the threshold the output depth's highest
    # value, below it its lowest
    for name, depth, t, out_depth in cases():
        src = load(f"in_{name}")
        low, high = RANGES[out_depth]
        same(f"{name} ({depth} at {t} into {out_depth})", load(f"out_{name}"),
             np.where(src >= int(t), high, low))


def quantise(plane, levels, kernel):
    """Step numbers 0 .. levels - 1 of a plane of values in [0, 1], scanned row by row, each
    pixel's rounding error spread to its neighbours by the kernel."""
    top = levels - 1
    work = plane.astype(np.float64).copy()
    rows, cols = work.shape
    steps = np.zeros_like(work)
    for y in range(rows):
        for x in range(cols):
            wanted = work[y, x] * top + 0.0
            step = min(max(math.floor(wanted + 0.5), 0.0), top)
            error = (wanted - step) / top
            steps[y, x] = step
            for dx, dy, weight in kernel:
                tx, ty = x + dx, y + dy
                if 0 <= tx < cols and ty < rows:
                    work[ty, tx] += error * weight
    return steps


def reduce_bits():
    # name, input depth, output depth, levels, dithering
    for name, depth, out_depth, levels, dithering in cases():
        src = load(f"in_{name}")
        low, high = RANGES[depth]
        unit = src * (1.0 / (high - low)) + (-low / (high - low))
        levels = int(levels)
        steps = np.stack([quantise(unit[:, :, c], levels, KERNELS[dithering])
                          for c in range(src.shape[2])], axis=2)
        out_low, out_high = RANGES[out_depth]
        values = steps * ((out_high - out_low) / (levels - 1)) + out_low
        what = f"{name} ({depth} to {out_depth}, {levels} levels, {dithering})"
        if out_depth == "1u":
            same(what, load(f"out_{name}"), values != 0)
        else:
            rounded(what, load(f"out_{name}"), values, out_depth)


def depth_scale():
    # name, input depth, output depth: integer ranges onto each other; 0.0 .. 1.0 for float
    for name, depth, out_depth in cases():
        src = load(f"in_{name}")
        what = f"{name} ({depth} to {out_depth})"
        if depth == out_depth:
            same(what, load(f"out_{name}"), src)
            continue
        if depth == "32f":
            low, high = RANGES[out_depth]
            expected = src * (high - low) + low
        elif out_depth == "32f":
            low, high = RANGES[depth]
            expected = (src - low) / (high - low)
        else:
            low, high = RANGES[depth]
            out_low, out_high = RANGES[out_depth]
            expected = (src - low) * ((out_high - out_low) / (high - low)) + out_low
        rounded(what, load(f"out_{name}"), expected, out_depth, single=depth == "32f")


FAMILIES = {"threshold": threshold, "reduce_bits": reduce_bits, "depth_scale": depth_scale}

FAMILIES[family]()
