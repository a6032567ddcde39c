"""Comparisons and bitwise operations with a value (logic_oracle_test.cpp)."""
import cv2
import numpy as np

from oracle_support import cases, depth, differs, dtype, put, region, same

RELATIONS = {0: np.greater, 1: np.less, 2: np.equal}


def compare():
    # Element by element into as many channels; into one channel from several, a relation of
    # whole pixels (every channel). Set mask elements are 1 in 1 bit, 255 in 8 bits.
    for k, f, case in cases():
        a, b, before = case("a"), case("b"), case("before")
        rows, cols, chans = region(f, "a", a)
        holds = RELATIONS[int(f["relation"])](a[rows, cols, chans], b[rows, cols, chans])
        mask_chans = region(f, "mask", before)[2]
        if holds.shape[2] != mask_chans.stop - mask_chans.start:
            whole = holds.all(axis=2, keepdims=True)
            differs(f"case {k}: whole pixels", whole, holds[:, :, :1])
            holds = whole
        expected = put(before, f, "mask", holds * (1 if depth(f, "mask") == 1 else 255))
        same(f"case {k}", case("out"), expected)


def bitwise_value():
    # The value's low bits as an element of the depth (bit 0 for 1-bit images), so that a signed
    # depth sees the pattern, not the value saturated into its range as OpenCV's scalar is.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        value = int(f["value"])
        t = dtype(f, "src")
        if depth(f, "src") == 1:
            pattern = t(value & 1)
        else:
            pattern = np.array([value], np.uint32).view(np.int32).astype(t)[0]
        rows, cols, chans = region(f, "src", src)
        values = src[rows, cols, chans].astype(t)
        result = values | pattern if f["or"] else values & pattern
        same(f"case {k}", case("out"), put(before, f, "dst", result))
        if depth(f, "src") == -8 and not f["or"]:
            differs(f"case {k}: signed pattern", result[:, :, 0],
                    cv2.bitwise_and(values[:, :, 0], float(value)))
