"""What the filter blocks must give, by numpy (and OpenCV's Python binding for the fixed kernels).

Usage: filter_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one case
a line: its name and its words, as each family below reads them) and, for each case, the block's
input (`in_<name>`) and output (`out_<name>`) as .npy files of shape (height, width, channels).
Exit code 0: every case agrees; 1: the first that does not, described.

Beyond the image's edges: the fixed kernels and the blur see zeros (the images' constant border);
the minimum, the maximum, the colour median and the morphology never let a pixel outside the
image take part. The image library gives the median near the edges by two rules (the edge pixels
repeated for the odd centred squares OpenCV's own median takes, the window clipped at the edges
for the others): only the pixels whose whole neighbourhood lies inside the image are compared.
OpenCV's 8-bit box filter works in fixed point: an 8-bit blur may be one level off the rounded
mean."""
import sys

import cv2
import numpy as np

from oracle_cases import CaseFolder, same

family, folder = sys.argv[1], sys.argv[2]

RANGES = {"8u": (0, 255), "8s": (-128, 127), "16u": (0, 65535), "16s": (-32768, 32767),
          "32s": (-(2**31), 2**31 - 1)}

# The fixed kernels by the library's code (the combo index less one), correlated with the image.
KERNELS = {
    0: np.array([[-1, 0, 1], [-1, 0, 1], [-1, 0, 1]]),  # Prewitt vertical
    1: np.array([[1, 1, 1], [0, 0, 0], [-1, -1, -1]]),  # Prewitt horizontal
    2: np.array([[-1, 0, 1], [-2, 0, 2], [-1, 0, 1]]),  # Sobel vertical
    3: np.array([[1, 2, 1], [0, 0, 0], [-1, -2, -1]]),  # Sobel horizontal
    4: np.array([[-1, -1, -1], [-1, 8, -1], [-1, -1, -1]]),  # Laplacian 3x3
    5: np.array([[-1, -3, -4, -3, -1], [-3, 0, 6, 0, -3], [-4, 6, 20, 6, -4],
                 [-3, 0, 6, 0, -3], [-1, -3, -4, -3, -1]]),  # Laplacian 5x5
    6: np.array([[1, 2, 1], [2, 4, 2], [1, 2, 1]]) / 16.0,  # Gaussian 3x3
    7: np.array([[2, 7, 12, 7, 2], [7, 31, 52, 31, 7], [12, 52, 127, 52, 12],
                 [7, 31, 52, 31, 7], [2, 7, 12, 7, 2]]) / 571.0,  # Gaussian 5x5
    8: np.array([[-1, -1, -1], [-1, 8, -1], [-1, -1, -1]]),  # high-pass 3x3
    9: np.where(np.arange(25).reshape(5, 5) == 12, 24, -1),  # high-pass 5x5
    10: np.array([[-1, -1, -1], [-1, 16, -1], [-1, -1, -1]]) / 8.0,  # sharpen 3x3
}


case_folder = CaseFolder(folder)
load, cases = case_folder.load, case_folder.cases


def rounded(what, got, exact, depth, levels=0.5):
    """Integer depths: the exact value rounded to nearest and clipped (a tie either way), or
    within `levels` of it; float: within float precision."""
    exact = np.asarray(exact, np.float64)
    if depth == "32f":
        same(what, got, exact, 1e-5 * max(1.0, np.abs(exact).max(initial=0)))
        return
    low, high = RANGES[depth]
    same(what, got, np.clip(exact, low, high), levels + 1e-6)


def windows(src, cols, rows, ax, ay, pad):
    """For each pixel, its cols x rows neighbourhood (anchor ax, ay) as the last axis, the pixels
    beyond the edges `pad` (NaN: absent)."""
    h, w, c = src.shape
    padded = np.full((h + rows, w + cols, c), pad, np.float64)
    padded[ay:ay + h, ax:ax + w] = src
    stack = [padded[j:j + h, i:i + w] for j in range(rows) for i in range(cols)]
    return np.stack(stack, axis=-1)


def fixed():
    # name, depth, combo index (0: a copy)
    for name, depth, index in cases():
        src, got, index = load(f"in_{name}"), load(f"out_{name}"), int(index)
        if index == 0:
            same(f"{name} (copy)", got, src)
            continue
        kernel = KERNELS[index - 1].astype(np.float64)
        exact = np.dstack([cv2.filter2D(src[:, :, c], cv2.CV_64F, kernel,
                                        borderType=cv2.BORDER_CONSTANT)
                           for c in range(src.shape[2])])
        rounded(f"{name} ({depth}, kernel {index - 1})", got, exact, depth)


def blur():
    # name, depth, columns, rows, enabled (0: the image passes unchanged)
    for name, depth, cols, rows, enabled in cases():
        src, got = load(f"in_{name}"), load(f"out_{name}")
        cols, rows = int(cols), int(rows)
        if enabled == "0":
            same(f"{name} (disabled)", got, src)
            continue
        exact = windows(src, cols, rows, cols // 2, rows // 2, 0.0).mean(axis=-1)
        rounded(f"{name} ({depth}, {cols}x{rows})", got, exact, depth,
                1.0 if depth == "8u" else 0.5)


def median_of(src, cols, rows, ax, ay):
    """The upper middle of each neighbourhood's sorted values, NaN where the neighbourhood
    reaches beyond the image."""
    win = windows(src, cols, rows, ax, ay, np.nan)
    return np.sort(win, axis=-1)[..., cols * rows // 2]


def inner(image, cols, rows, ax, ay):
    h, w = image.shape[:2]
    return image[ay:h - (rows - 1 - ay), ax:w - (cols - 1 - ax)]


def colour_median_of(src, cols, rows, ax, ay):
    """The neighbour whose summed city-block distance to the others is least (the first in row
    order on a tie), so that no new colour appears."""
    h, w, _ = src.shape
    out = np.zeros_like(src)
    for y in range(h):
        for x in range(w):
            block = src[max(0, y - ay):min(h, y - ay + rows), max(0, x - ax):min(w, x - ax + cols)]
            pixels = block.reshape(-1, src.shape[2])
            distance = np.abs(pixels[:, None, :] - pixels[None, :, :]).sum(axis=(1, 2))
            out[y, x] = pixels[np.argmin(distance)]
    return out


def rank():
    # name, depth, filter type (nop, median, min, max, colour), columns, rows
    for name, depth, kind, cols, rows in cases():
        src, got = load(f"in_{name}"), load(f"out_{name}")
        cols, rows = int(cols), int(rows)
        ax, ay = cols // 2, rows // 2
        what = f"{name} ({kind} {cols}x{rows} on {depth})"
        if kind == "nop":
            same(what, got, src)
        elif kind == "median":
            expected = median_of(src, cols, rows, ax, ay)
            same(what, inner(got, cols, rows, ax, ay), inner(expected, cols, rows, ax, ay))
        elif kind == "colour":
            same(what, got, colour_median_of(src, cols, rows, ax, ay))
        else:
            win = windows(src, cols, rows, ax, ay, np.nan)
            same(what, got, np.nanmin(win, axis=-1) if kind == "min" else np.nanmax(win, axis=-1))


def extreme(image, maximum, iterations):
    for _ in range(iterations):
        win = windows(image, 3, 3, 1, 1, np.nan)
        image = np.nanmax(win, axis=-1) if maximum else np.nanmin(win, axis=-1)
    return image


def morphology():
    # name, depth, operation (nop, erode, dilate, open, close), iterations
    for name, depth, operation, iterations in cases():
        src, got, n = load(f"in_{name}"), load(f"out_{name}"), int(iterations)
        steps = {"nop": [], "erode": [False], "dilate": [True], "open": [False, True],
                 "close": [True, False]}[operation]
        expected = src
        for maximum in steps:
            expected = extreme(expected, maximum, n)
        same(f"{name} ({operation} x{n} on {depth})", got, expected)


{"fixed": fixed, "blur": blur, "rank": rank, "morphology": morphology}[family]()
