"""Checks the image layer's results against numpy and OpenCV, case by case.

Usage: oracle.py CASE FOLDER. The test wrote the inputs and the layer's outputs into FOLDER as
.npy files; each case computes what the layer must give and, where the layer's rule differs from
OpenCV's, shows that OpenCV's own call gives something else on the same data. Exit code 0: all
good; 1: a mismatch (described on standard output). A CASE "family.name" is the case `name` of
the module oracle_family.py beside this one."""
import importlib
import sys

sys.dont_write_bytecode = True  # the case modules sit in the source tree

import cv2
import numpy as np

from oracle_support import differs, load, planar_bytes, same


def saturation32():
    # 32-bit integer sums and products saturate like the narrower depths (OpenCV wraps them).
    a, b = load("a")[:, :, 0].astype(np.int64), load("b")[:, :, 0].astype(np.int64)
    limits = (-(2**31), 2**31 - 1)
    same("sum", load("sum")[:, :, 0], np.clip(a + b, *limits))
    same("product", load("product")[:, :, 0], np.clip(a * b, *limits))
    differs("sum", np.clip(a + b, *limits), cv2.add(a.astype(np.int32), b.astype(np.int32)))


def threshold():
    # At or above the threshold: the depth's highest value; below: its lowest (not 0).
    t = int(load("t")[0])
    for depth, dtype, low, high in (("8u", np.uint8, 0, 255), ("8s", np.int8, -128, 127)):
        src = load(f"src_{depth}")[:, :, 0]
        expected = np.where(src >= t, high, low)
        same(f"threshold {depth}", load(f"out_{depth}")[:, :, 0], expected)
        _, opencv = cv2.threshold(src.astype(dtype).astype(np.float32), t, high, cv2.THRESH_BINARY)
        differs(f"threshold {depth}", expected, opencv)


def bits():
    # A 1-bit destination packs each row most significant bit first, rows widthStep apart.
    t = int(load("t")[0])
    src = load("src")[:, :, 0]
    memory = load("out_bytes")
    width_step = int(load("width_step")[0])
    packed = np.packbits(src >= t, axis=1, bitorder="big")
    expected = np.zeros((src.shape[0], width_step), np.uint8)
    expected[:, : packed.shape[1]] = packed
    same("1-bit memory", memory, expected.reshape(-1))
    differs("bit order", expected, np.packbits(src >= t, axis=1, bitorder="little"))


def planar():
    # Saturating sum of planar images, compared byte for byte with the planar memory.
    a, b = load("a"), load("b")
    expected = np.clip(a + b, 0, 255)
    width_step = int(load("width_step")[0])
    same("planar memory", load("out_bytes"), planar_bytes(expected, width_step, np.uint8))
    differs("interleaved reading", load("out_bytes")[: expected.size],
            expected.astype(np.uint8).reshape(-1))


def moments():
    # Moments (m + n <= 3) of a region in whole-image coordinates (y the memory row).
    src = load("src")[:, :, 0]
    x0, y0, w, h = (int(v) for v in load("roi"))
    got = load("spatial")
    region = src[y0 : y0 + h, x0 : x0 + w]
    ys, xs = np.mgrid[y0 : y0 + h, x0 : x0 + w].astype(np.float64)
    orders = [[m + n <= 3 for n in range(4)] for m in range(4)]
    expected = np.array([[np.sum(xs**m * ys**n * region) if orders[m][n] else 0 for n in range(4)]
                         for m in range(4)])
    same("spatial moments", got, expected, tolerance=1e-9 * np.abs(expected).max())
    xb, yb = expected[1, 0] / expected[0, 0], expected[0, 1] / expected[0, 0]
    central = np.array(
        [[np.sum((xs - xb) ** m * (ys - yb) ** n * region) if orders[m][n] else 0
          for n in range(4)] for m in range(4)])
    same("central moments", load("central"), central, tolerance=1e-6 * np.abs(central).max())
    opencv = cv2.moments(region.astype(np.float32))
    differs("region moments", got[1, 0], opencv["m10"])


def hsv():
    # 8-bit hue covers the whole byte.
    src = load("src").astype(np.uint8)
    expected = cv2.cvtColor(src, cv2.COLOR_BGR2HSV_FULL)
    same("hsv", load("out"), expected)
    differs("hue range", expected, cv2.cvtColor(src, cv2.COLOR_BGR2HSV))


def gray():
    # Grey = 0.212671 R + 0.715160 G + 0.072169 B.
    src = load("src")
    b, g, r = src[:, :, 0], src[:, :, 1], src[:, :, 2]
    expected = np.clip(np.rint(0.212671 * r + 0.715160 * g + 0.072169 * b), 0, 255)
    same("grey", load("out")[:, :, 0], expected, tolerance=1)
    differs("grey weights", expected, cv2.cvtColor(src.astype(np.uint8), cv2.COLOR_BGR2GRAY))


def shifts():
    # Arithmetic right shift keeps the sign; the left shift wraps in the element.
    for depth, dtype in (("8s", np.int8), ("16s", np.int16), ("16u", np.uint16)):
        src = load(f"src_{depth}").astype(dtype)
        same(f"right shift {depth}", load(f"right_{depth}"), np.right_shift(src, 3))
        same(f"left shift {depth}", load(f"left_{depth}"), np.left_shift(src, 2))


def scale_fp():
    # Integer range onto [0, 1] and back, rounding to nearest.
    src = load("src")
    same("to float", load("to_float"), (src / 255.0).astype(np.float32), tolerance=1e-6)
    back = load("float_src")
    same("to integer", load("to_integer"), np.clip(np.rint(back * 255.0), 0, 255))


def resize():
    # The source region scaled by 1/2 lands in the destination's corner; the rest stays.
    src = load("src").astype(np.uint8)
    before = load("before")
    h, w = src.shape[0] // 2, src.shape[1] // 2
    expected = before.copy()
    expected[:h, :w] = cv2.resize(src, (w, h), interpolation=cv2.INTER_NEAREST)
    same("resize", load("out"), expected)


def rotate():
    # Positive angles turn counterclockwise on screen; unreached pixels keep their value.
    src = load("src")[:, :, 0].astype(np.uint8)
    before = load("before")[:, :, 0].astype(np.uint8)
    angle, cx, cy = (float(v) for v in load("params"))
    matrix = cv2.getRotationMatrix2D((cx, cy), angle, 1.0)
    expected = cv2.warpAffine(src, matrix, (src.shape[1], src.shape[0]), dst=before.copy(),
                              flags=cv2.INTER_NEAREST, borderMode=cv2.BORDER_TRANSPARENT)
    same("rotate", load("out")[:, :, 0], expected)


def blur_roi():
    # A region inside the image averages its real neighbours outside the region.
    src = load("src")[:, :, 0].astype(np.uint8)
    x0, y0, w, h = (int(v) for v in load("roi"))
    expected = cv2.blur(src, (3, 3))[y0 : y0 + h, x0 : x0 + w]
    same("blur of a region", load("out")[:, :, 0], expected)
    differs("isolated region", expected, cv2.blur(src[y0 : y0 + h, x0 : x0 + w].copy(), (3, 3),
                                                   borderType=cv2.BORDER_CONSTANT))


def fft():
    # The packed spectrum is OpenCV's CCS layout.
    src = load("src")[:, :, 0].astype(np.float32)
    same("spectrum", load("out")[:, :, 0], cv2.dft(src), tolerance=1e-3)
    same("inverse", load("back")[:, :, 0], src, tolerance=1e-3)


def mask_coi():
    # iplSet through a 1-bit mask; iplAddS on one channel of an interleaved region.
    before, mask = load("before"), load("mask")[:, :, 0]
    expected = before.copy()
    expected[mask != 0] = 77
    same("masked fill", load("masked"), expected)
    x0, y0, w, h, coi = (int(v) for v in load("roi"))
    src = load("src")
    expected = src.copy()
    expected[y0 : y0 + h, x0 : x0 + w, coi - 1] = np.clip(
        src[y0 : y0 + h, x0 : x0 + w, coi - 1] + 100, 0, 255)
    same("channel of interest", load("coi"), expected)


def windows(height, width, rows, cols, anchor_y, anchor_x):
    """Each pixel's neighbourhood (rows x cols at the anchor), clipped at the image's edges."""
    for y in range(height):
        for x in range(width):
            y0, x0 = max(0, y - anchor_y), max(0, x - anchor_x)
            yield y, x, slice(y0, min(height, y - anchor_y + rows)), slice(
                x0, min(width, x - anchor_x + cols))


def median():
    # Any neighbourhood and anchor, channel by channel; the colour median picks the neighbour
    # with the least summed distance to the others (OpenCV has square centred medians only).
    src = load("src")
    h, w, c = src.shape
    expected = np.zeros_like(src)
    for y, x, rows, cols in windows(h, w, 3, 5, 0, 1):
        expected[y, x] = np.sort(src[rows, cols].reshape(-1, c), axis=0)[
            src[rows, cols].reshape(-1, c).shape[0] // 2]
    same("median", load("out"), expected)
    colour = np.zeros_like(src)
    for y, x, rows, cols in windows(h, w, 3, 3, 1, 1):
        pixels = src[rows, cols].reshape(-1, c)
        distances = np.abs(pixels[:, None, :] - pixels[None, :, :]).sum(axis=(1, 2))
        colour[y, x] = pixels[np.argmin(distances)]
    same("colour median", load("colour"), colour)


def composite():
    # OVER with the mask as the first image's alpha: A·a + B·(1 - a), a = mask / 255.
    a, b = load("a"), load("b")
    alpha = load("alpha")[:, :, :1] / 255.0
    expected = np.clip(np.rint(a * alpha + b * (1 - alpha)), 0, 255)
    same("over", load("out"), expected, tolerance=1)


family, _, case = sys.argv[1].rpartition(".")
cases = vars(importlib.import_module(f"oracle_{family}")) if family else globals()
cases[case]()
