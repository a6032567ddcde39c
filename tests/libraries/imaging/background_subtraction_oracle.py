"""The silhouette of the enhanced background subtraction, computed with numpy.

Usage: background_subtraction_oracle.py CASE FOLDER. The test wrote the live and background images,
the block's silhouette and the parameters (levels, min, max, the depth's highest value) into FOLDER
as .npy files. A pixel is foreground (the depth's highest value) where |live - background| exceeds
its threshold: the background's brightness level, background x levels / highest rounded to the
nearest integer (the image layer's scaled product rounds), times the step (max - min) / levels
truncated toward zero, the threshold held to the depth's range. Exit code 0: the block agrees;
1: it does not (the first difference on standard output)."""
import sys

import numpy as np

folder = sys.argv[2]


def load(name):
    return np.load(f"{folder}/{name}.npy")


def silhouette():
    levels, low, high, highest = (int(v) for v in load("params"))
    live = load("live").astype(np.int64)
    background = load("background").astype(np.int64)
    got = load("out")
    step = 0
    if levels != 0:
        # Truncated toward zero, then held to the range of a 32-bit int.
        quotient = abs(high - low) // abs(levels)
        step = quotient if (high - low) * levels >= 0 else -quotient
        step = max(-(2**31), min(2**31 - 1, step))
    level = np.clip(np.rint(background * levels / highest), 0, highest)
    threshold = np.clip(level * step, 0, highest)
    expected = np.where(np.abs(live - background) > threshold, highest, 0)
    if got.shape != expected.shape:
        sys.exit(f"shape {got.shape}, expected {expected.shape}")
    wrong = np.argwhere(got != expected)
    if wrong.size:
        at = tuple(wrong[0])
        sys.exit(
            f"{len(wrong)} pixels differ; at {at}: got {got[at]}, expected {expected[at]} "
            f"(live {live[at]}, background {background[at]}, threshold {threshold[at]})"
        )


{"silhouette": silhouette}[sys.argv[1]]()
