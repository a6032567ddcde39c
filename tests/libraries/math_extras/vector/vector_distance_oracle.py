#!/usr/bin/env python3
"""numpy's VectorDistance for the cases of a file. Each input line: the degree p, the length n,
then the n items of each vector (as float.hex; integer items are whole numbers). Each output line:
the distance as float.hex: (sum |a - b|^p)^(1/p) for p > 0, else max |a - b|."""
import sys

import numpy as np


def main():
    with open(sys.argv[1]) as cases:
        for line in cases:
            words = line.split()
            p, n = int(words[0]), int(words[1])
            items = np.array([float.fromhex(w) for w in words[2:]], dtype=np.float64)
            d = np.abs(items[:n] - items[n:])
            distance = np.sum(d ** p) ** (1.0 / p) if p > 0 else np.max(d)
            print(float(distance).hex())


if __name__ == '__main__':
    main()
