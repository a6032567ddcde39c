"""What the imaging blocks' oracles share: the folder of cases a test wrote (a manifest
`cases.txt`, one case a line, and .npy files of the blocks' inputs and outputs) and the
comparison of what a block gave with what it must give, which ends the oracle with the first
element that differs."""
import sys

import numpy as np


class CaseFolder:
    def __init__(self, folder):
        self.folder = folder

    def load(self, name):
        return np.load(f"{self.folder}/{name}.npy")

    def cases(self):
        with open(f"{self.folder}/cases.txt") as manifest:
            return [line.split() for line in manifest if line.strip()]


def same(what, got, expected, tolerance=0.0):
    got = np.asarray(got, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    if got.shape != expected.shape:
        sys.exit(f"{what}: shape {got.shape}, expected {expected.shape}")
    diff = np.abs(got - expected)
    if diff.max(initial=0) > tolerance:
        where = np.unravel_index(np.argmax(diff), diff.shape)
        sys.exit(f"{what}: at {where} got {got[where]}, expected {expected[where]}")
