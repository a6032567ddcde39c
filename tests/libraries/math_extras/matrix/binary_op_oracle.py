#!/usr/bin/env python3
"""numpy's answer for the BinaryOp cases of a file. Each input line: operation, the two entry
kinds (i or r), rows and columns of both inputs, then the entries of input 1 and of input 2 (as
float.hex). Each output line: the expected entries, row after row, as float.hex."""
import sys

import numpy as np

INT_MIN, INT_MAX = -2**31, 2**31 - 1
DBL_MIN = np.finfo(np.float64).tiny


def as_first_type(b, kind_a, kind_b):
    if kind_a == kind_b:
        return b
    if kind_a == 'i':  # reals enter an integer operation truncated toward zero
        return np.trunc(b).astype(np.int64).astype(np.int32)
    return b.astype(np.float64)


def int_quotient(a, b):
    a64, b64 = a.astype(np.int64), b.astype(np.int64)
    safe = np.where(b64 == 0, 1, b64)
    q = np.abs(a64) // np.abs(safe) * np.sign(a64) * np.sign(safe)
    q = np.where(b64 == 0, np.where(a64 >= 0, INT_MAX, INT_MIN), q)
    return q.astype(np.int32)  # INT_MIN / -1 wraps


def reciprocal(x):
    return np.where(np.abs(x) < DBL_MIN, np.copysign(1.0 / DBL_MIN, x), 1.0 / np.where(x == 0, 1, x))


def compute(op, a, b, real):
    with np.errstate(over='ignore', invalid='ignore', divide='ignore'):
        if op == 0:
            return a + b
        if op == 1:
            return a - b
        if op == 2:
            return a @ b
        if op == 3:
            return a * b
        if op == 4:
            return a * reciprocal(b) if real else int_quotient(a, b)
        if op == 5:
            return b - a
        return b * reciprocal(a) if real else int_quotient(b, a)


def main():
    for line in open(sys.argv[1]):
        fields = line.split()
        op, kind_a, kind_b = int(fields[0]), fields[1], fields[2]
        ra, ca, rb, cb = (int(x) for x in fields[3:7])
        numbers = [float.fromhex(x) for x in fields[7:]]
        def matrix(values, rows, cols, kind):
            array = np.array(values, dtype=np.float64).reshape(rows, cols)
            return array.astype(np.int32) if kind == 'i' else array
        a = matrix(numbers[:ra * ca], ra, ca, kind_a)
        b = as_first_type(matrix(numbers[ra * ca:], rb, cb, kind_b), kind_a, kind_b)
        out = compute(op, a, b, kind_a == 'r')
        print(' '.join(float(x).hex() for x in np.asarray(out).ravel()))


if __name__ == '__main__':
    main()
