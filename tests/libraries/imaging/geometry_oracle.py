"""What the geometric transform blocks must give, by OpenCV and numpy.

Usage: geometry_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one
case a line: the case's name and its words, as each family below reads them) and, for each case,
the block's inputs and output as .npy files of shape (height, width, channels). Exit code 0: every
case agrees; 1: the first that does not, described."""
import sys

import cv2
import numpy as np

from oracle_cases import CaseFolder

family, folder = sys.argv[1], sys.argv[2]

DTYPES = {"8u": np.uint8, "8s": np.int8, "16u": np.uint16, "16s": np.int16, "32s": np.int32,
          "32f": np.float32}
# The depths OpenCV's resampling lacks are interpolated in a wider float and rounded back.
WIDENED = {"8s": np.float32, "32s": np.float64}


case_folder = CaseFolder(folder)
load, cases = case_folder.load, case_folder.cases


def same(what, got, expected):
    got = np.asarray(got, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    if got.shape != expected.shape:
        sys.exit(f"{what}: shape {got.shape}, expected {expected.shape}")
    diff = np.abs(got - expected)
    if diff.max(initial=0) > 0:
        where = np.unravel_index(np.argmax(diff), diff.shape)
        sys.exit(f"{what}: at {where} got {got[where]}, expected {expected[where]} "
                 f"({np.count_nonzero(diff)} elements differ)")


def as_cv(image):
    """An (h, w, c) array as OpenCV takes it: (h, w) for one channel."""
    return image[:, :, 0] if image.shape[2] == 1 else image


def from_cv(image, channels):
    return image.reshape(image.shape[0], image.shape[1], channels)


def rescale():
    # name, depth, interpolation code, destination width, destination height: OpenCV's resize
    # to that size (its interpolation codes are the block's)
    for name, depth, code, width, height in cases():
        src = load(f"in_{name}")
        channels = src.shape[2]
        code = int(code)
        if depth in WIDENED and code != cv2.INTER_NEAREST:
            info = np.iinfo(DTYPES[depth])
            wide = cv2.resize(as_cv(src.astype(WIDENED[depth])), (int(width), int(height)),
                              interpolation=code)
            expected = np.clip(np.rint(wide.astype(np.float64)), info.min, info.max)
        else:
            expected = cv2.resize(as_cv(src.astype(DTYPES[depth])), (int(width), int(height)),
                                  interpolation=code)
        same(f"{name} ({depth}, interpolation {code}, to {width}x{height})", load(f"out_{name}"),
             from_cv(expected, channels))


def mirror():
    # name, horizontal axis (0/1), vertical axis (0/1): rows reversed for the horizontal axis,
    # columns for the vertical one
    for name, horizontal, vertical in cases():
        expected = load(f"in_{name}")
        if horizontal == "1":
            expected = expected[::-1, :, :]
        if vertical == "1":
            expected = expected[:, ::-1, :]
        same(f"{name} (horizontal {horizontal}, vertical {vertical})", load(f"out_{name}"),
             expected)


def merge():
    # name, x1, y1, x2, y2: image 1 and image 2 pasted at those memory positions over what the
    # output held before
    for name, x1, y1, x2, y2 in cases():
        a, b = load(f"a_{name}"), load(f"b_{name}")
        expected = load(f"before_{name}").copy()
        for image, x, y in ((a, int(x1), int(y1)), (b, int(x2), int(y2))):
            expected[y:y + image.shape[0], x:x + image.shape[1], :] = image
        same(f"{name} (image 1 at {x1},{y1}, image 2 at {x2},{y2})", load(f"out_{name}"),
             expected)


FAMILIES = {"rescale": rescale, "mirror": mirror, "merge": merge}

FAMILIES[family]()
