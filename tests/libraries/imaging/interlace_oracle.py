"""What the deinterlacer and the interlacer must give, by numpy.

Usage: interlace_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one
case name a line) and each case's images as .npy files of shape (height, width, channels), rows in
memory order. The odd lines are rows 1, 3, 5, ..., the even lines rows 0, 2, 4, ...; a frame of odd
height sends its last row as the last row of the odd-lines field. Exit code 0: every case agrees;
1: the first that does not, described."""
import sys

import numpy as np

family, folder = sys.argv[1], sys.argv[2]


def load(name):
    return np.load(f"{folder}/{name}.npy")


def cases():
    with open(f"{folder}/cases.txt") as manifest:
        return [line.split()[0] for line in manifest if line.strip()]


def same(what, got, expected):
    if got.shape != expected.shape:
        sys.exit(f"{what}: shape {got.shape}, expected {expected.shape}")
    differ = np.argwhere(got != expected)
    if len(differ):
        where = tuple(differ[0])
        sys.exit(f"{what}: at {where} got {got[where]}, expected {expected[where]} "
                 f"({len(differ)} elements differ)")


def deinterlace():
    # src -> odd, even
    for name in cases():
        src = load(f"src_{name}")
        pairs = src.shape[0] // 2
        odd = src[1:2 * pairs:2]
        if src.shape[0] % 2:
            odd = np.concatenate([odd, src[-1:]])
        same(f"{name} odd lines", load(f"odd_{name}"), odd)
        same(f"{name} even lines", load(f"even_{name}"), src[0:2 * pairs:2])


def interlace():
    # odd, even -> dst
    for name in cases():
        odd, even = load(f"odd_{name}"), load(f"even_{name}")
        h = even.shape[0]
        dst = np.zeros((odd.shape[0] + h,) + even.shape[1:], dtype=even.dtype)
        dst[0:2 * h:2] = even
        dst[1:2 * h:2] = odd[:h]
        if odd.shape[0] > h:
            dst[2 * h] = odd[h]
        same(f"{name} frame", load(f"dst_{name}"), dst)


FAMILIES = {"deinterlace": deinterlace, "interlace": interlace}

FAMILIES[family]()
