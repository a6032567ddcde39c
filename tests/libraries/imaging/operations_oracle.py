"""What the arithmetic, logical, comparison and user-function blocks must give, by numpy and
OpenCV's Python binding.

Usage: operations_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one
case a line: name, operation, depth, value) and, for each case, the block's inputs (`a_<name>`,
and `b_<name>` for two inputs) and its output (`out_<name>`) as .npy files of shape (height,
width, channels). Exit code 0: every case agrees; 1: the first that does not, described."""
import math
import sys

import cv2
import numpy as np

family, folder = sys.argv[1], sys.argv[2]

TYPES = {"1u": (np.uint8, 0, 1), "8u": (np.uint8, 0, 255), "8s": (np.int8, -128, 127),
         "16u": (np.uint16, 0, 65535), "16s": (np.int16, -32768, 32767),
         "32s": (np.int32, -(2**31), 2**31 - 1), "32f": (np.float32, None, None)}


def load(name):
    return np.load(f"{folder}/{name}.npy")


def saturate(values, depth):
    """Integers: rounded to nearest (ties to even, as OpenCV rounds) and clipped to the depth."""
    dtype, low, high = TYPES[depth]
    if depth == "32f":
        return np.asarray(values, np.float32)
    return np.clip(np.rint(np.asarray(values, np.float64)), low, high).astype(dtype)


def wrap(values, depth):
    """Integers kept to the depth's bits, two's complement for the signed ones."""
    dtype, _, _ = TYPES[depth]
    bits = 1 if depth == "1u" else np.dtype(dtype).itemsize * 8
    pattern = np.asarray(values, np.int64) & ((1 << bits) - 1)
    if np.issubdtype(dtype, np.signedinteger):
        pattern = np.where(pattern >= 1 << (bits - 1), pattern - (1 << bits), pattern)
    return pattern.astype(dtype)


def typed(values, depth):
    return np.asarray(values).astype(TYPES[depth][0])


def monadic_arithmetic(op, depth, value, a):
    if depth == "32f":
        v = np.float32(value)
        return {"Add": lambda: a + v, "Multiply": lambda: a * v, "Square": lambda: a * a,
                "Subtract": lambda: a - v, "SubtractInverse": lambda: v - a}[op]()
    v = int(value)  # truncated toward zero
    w = a.astype(np.float64)
    highest = TYPES[depth][2]
    result = {"Add": lambda: w + v, "Multiply": lambda: w * v,
              "MultiplyScale": lambda: w * v / highest, "Square": lambda: w * w,
              "Subtract": lambda: w - v, "SubtractInverse": lambda: v - w}[op]()
    return saturate(result, depth)


def monadic_logical(op, depth, value, a):
    bits = 1 if depth == "1u" else np.dtype(TYPES[depth][0]).itemsize * 8
    n = min(value, bits)
    w = a.astype(np.int64)
    pattern = int(wrap(np.int64(value), depth))  # the value's low bits as an element
    result = {"LeftShift": lambda: w << n, "RightShift": lambda: w >> n,
              "Not": lambda: (w ^ 1) if depth == "1u" else ~w, "And": lambda: w & pattern,
              "Or": lambda: w | pattern, "Xor": lambda: w ^ pattern}[op]()
    return wrap(result, depth)


def dyadic_arithmetic(op, depth, a, b):
    if depth == "32f":
        return {"Add": lambda: a + b, "Subtract": lambda: a - b,
                "SubtractInverse": lambda: b - a, "SubtractAbsolute": lambda: np.abs(a - b),
                "Multiply": lambda: a * b}[op]()
    wa, wb = a.astype(np.float64), b.astype(np.float64)
    highest = TYPES[depth][2]
    result = {"Add": lambda: wa + wb, "Subtract": lambda: wa - wb,
              "SubtractInverse": lambda: wb - wa, "SubtractAbsolute": lambda: np.abs(wa - wb),
              "Multiply": lambda: wa * wb, "MultiplyScale": lambda: wa * wb / highest}[op]()
    return saturate(result, depth)


def dyadic_logical(op, depth, a, b):
    wa, wb = a.astype(np.int64), b.astype(np.int64)
    return wrap({"And": wa & wb, "Or": wa | wb, "Xor": wa ^ wb}[op], depth)


def comparison(op, depth, a, b):
    return {"Greater": a > b, "Less": a < b, "Equal": a == b}[op].astype(np.uint8)


def sqrt(depth, a):
    if depth == "32f":
        with np.errstate(invalid="ignore"):  # negative elements have no root: NaN
            return np.sqrt(a.astype(np.float32))
    w = a.astype(np.float64)
    return typed(np.where(w > 0, np.trunc(np.sqrt(np.maximum(w, 0))), 0), depth)


def atan2(depth, a, b):
    angle = np.arctan2(a.astype(np.float64), b.astype(np.float64))
    if depth == "32f":
        return angle.astype(np.float32)
    return typed(np.trunc(angle), depth)


def expected(op, depth, value, name):
    a = typed(load(f"a_{name}"), depth)
    if family == "monadic_arithmetic":
        return monadic_arithmetic(op, depth, value, a)
    if family == "monadic_logical":
        return monadic_logical(op, depth, int(value), a)
    if family == "sqrt":
        return sqrt(depth, a)
    b = typed(load(f"b_{name}"), depth)
    if family == "dyadic_arithmetic":
        return dyadic_arithmetic(op, depth, a, b)
    if family == "dyadic_logical":
        return dyadic_logical(op, depth, a, b)
    if family == "comparison":
        return comparison(op, depth, a, b)
    if family == "atan2":
        return atan2(depth, a, b)
    sys.exit(f"no family {family}")


def cross_check(op, depth, value, name, want):
    """Where OpenCV has the operation for the depth, its own call agrees with the rule above."""
    a = typed(load(f"a_{name}"), depth)
    if family == "dyadic_arithmetic" and depth in ("8u", "16u", "16s", "32f"):
        b = typed(load(f"b_{name}"), depth)
        call = {"Add": cv2.add, "Subtract": cv2.subtract, "Multiply": cv2.multiply,
                "SubtractAbsolute": cv2.absdiff}.get(op)
        if call is not None:
            return call(a, b).reshape(want.shape)
    if family == "comparison" and depth in ("8u", "16u", "16s", "32f") and a.shape[2] == 1:
        b = typed(load(f"b_{name}"), depth)
        code = {"Greater": cv2.CMP_GT, "Less": cv2.CMP_LT, "Equal": cv2.CMP_EQ}[op]
        return (cv2.compare(a, b, code) // 255).reshape(want.shape)
    return None


def main():
    with open(f"{folder}/cases.txt") as manifest:
        cases = [line.split() for line in manifest if line.strip()]
    if not cases:
        sys.exit("no cases")
    for name, op, depth, value in cases:
        value = float(value)
        got = load(f"out_{name}")
        want = expected(op, depth, value, name).astype(np.float64).reshape(got.shape)
        if got.shape != want.shape:
            sys.exit(f"{name}: shape {got.shape}, expected {want.shape}")
        if depth == "32f":
            close = np.isclose(got, want, rtol=1e-6, atol=1e-6, equal_nan=True)
        else:
            close = got == want
        if not close.all():
            where = np.unravel_index(np.argmin(close), close.shape)
            sys.exit(f"{name} ({op} on {depth}, value {value}): at {where} got {got[where]}, "
                     f"expected {want[where]}")
        opencv = cross_check(op, depth, value, name, want)
        if opencv is not None and not np.allclose(opencv.astype(np.float64), want, rtol=1e-6,
                                                  atol=1e-6):
            sys.exit(f"{name}: the oracle's rule and OpenCV's own call disagree")
    print(f"{len(cases)} cases agree")


main()
