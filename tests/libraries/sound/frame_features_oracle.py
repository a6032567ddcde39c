#!/usr/bin/env python3
"""numpy's frame features for the signals of a file. Each input line: the sampling frequency,
then the samples (float32 values as float.hex). Each output line: RMS volume, sign changes per
second (zero counts as positive), positive, negative and absolute peak, as float.hex."""
import sys

import numpy as np


def features(frequency, x):
    wide = x.astype(np.float64)
    n = len(x)
    rms = np.sqrt(np.sum(wide * wide)) / np.sqrt(np.float64(np.float32(n)))
    signs = np.where(x < 0, -1, 1)
    changes = np.count_nonzero(np.diff(signs))
    return [rms, changes / n * frequency, wide.max(), wide.min(), np.abs(wide).max()]


def main():
    for line in open(sys.argv[1]):
        fields = line.split()
        frequency = float(fields[0])
        x = np.array([float.fromhex(v) for v in fields[1:]], dtype=np.float32)
        print(' '.join(float(v).hex() for v in features(frequency, x)))


if __name__ == '__main__':
    main()
