#!/usr/bin/env python3
"""The low-pass cascade computed on its own from its definition, for the tests of XLowPass.

usage: low_pass_reference.py FC FS SECTIONS INPUT OUTPUT

INPUT holds one channel's stream as 32-bit floats; OUTPUT receives the stream filtered through
SECTIONS first-order sections, each y[n] = g x[n] + p y[n - 1] from y[-1] = 0, with
t = tan(fc pi / fs) and p = (1 - t) / (1 + t), g = 1 - p, in single precision (pi too; the angle
in double precision). A
filter whose g is 0 passes nothing."""
import math
import sys

import numpy as np


def coefficients(fc, fs):
    f32 = np.float32
    angle = float(f32(fc)) * float(f32(math.pi)) / fs
    t = f32(math.tan(angle))
    p = f32((f32(1) - t) / (f32(1) + t))
    return p, f32(1) - p


def cascade(x, p, g, sections):
    for _ in range(sections):
        y = np.empty_like(x)
        memory = np.float32(0)
        for i, sample in enumerate(x):
            memory = np.float32(g * sample) + np.float32(p * memory)
            y[i] = memory
        x = y
    return x


def main():
    fc, fs, sections = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    x = np.fromfile(sys.argv[4], dtype=np.float32)
    p, g = coefficients(fc, fs)
    y = np.zeros_like(x) if g == 0 else cascade(x, p, g, sections)
    y.astype(np.float32).tofile(sys.argv[5])


if __name__ == '__main__':
    main()
