"""What the colour and channel conversion blocks must give, by numpy and OpenCV's Python binding.

Usage: colour_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one case
a line: the case's name and its words, as each family below reads them) and, for each case, the
block's inputs (`in_<name>`, or `a_`, `b_`, `c_<name>`) and its output (`out_<name>`) as .npy
files of shape (height, width, channels). Exit code 0: every case agrees; 1: the first that does
not, described."""
import sys

import cv2
import numpy as np

from oracle_cases import CaseFolder, same

family, folder = sys.argv[1], sys.argv[2]

TYPES = {"1u": (np.uint8, 0, 1), "8u": (np.uint8, 0, 255), "8s": (np.int8, -128, 127),
         "16u": (np.uint16, 0, 65535), "16s": (np.int16, -32768, 32767),
         "32s": (np.int32, -(2**31), 2**31 - 1), "32f": (np.float32, None, None)}

# OpenCV's name of each model in its conversion codes (8-bit hue over the whole byte).
CODE_NAMES = {"HSV": "HSV_FULL", "HLS": "HLS_FULL", "XYZ": "XYZ", "LUV": "Luv", "YUV": "YUV",
              "YCr": "YCrCb"}


case_folder = CaseFolder(folder)
load, cases = case_folder.load, case_folder.cases


def rounded(what, got, exact, depth):
    """Integers: the exact value rounded to nearest (either neighbour where float arithmetic
    leaves it next to a tie) and clipped to the depth; floats: within float precision."""
    dtype, low, high = TYPES[depth]
    exact = np.asarray(exact, np.float64)
    if depth == "32f":
        same(what, got, exact, 1e-4 * max(1.0, np.abs(exact).max(initial=0)))
        return
    clipped = np.clip(exact, low, high)
    same(what, got, clipped, 0.5 + 1e-3)


def typed(values, depth):
    return np.asarray(values).astype(TYPES[depth][0])


def colour_model():
    # name, source model, destination model ("same" for "Same as input"), depth
    for name, source, destination, depth in cases():
        src = typed(load(f"in_{name}"), depth)
        out = load(f"out_{name}")
        what = f"{name} ({source} to {destination}, {depth})"
        if destination == "same" or source == destination:
            same(what, out, src)
        elif {source, destination} == {"BGR", "RGB"}:
            same(what, out, src[:, :, ::-1])
        elif source in ("BGR", "RGB"):
            code = getattr(cv2, f"COLOR_{source}2{CODE_NAMES[destination]}")
            same(what, out, cv2.cvtColor(src, code), 1e-5 if depth == "32f" else 0)
        else:
            name_of = CODE_NAMES[source]
            suffix = "_FULL" if name_of.endswith("_FULL") else ""
            code = getattr(cv2, f"COLOR_{name_of.removesuffix('_FULL')}2{destination}{suffix}")
            same(what, out, cv2.cvtColor(src, code), 1e-5 if depth == "32f" else 0)


def color_to_gray():
    # name, source model, source depth, output depth
    for name, source, depth, out_depth in cases():
        src = load(f"in_{name}")
        b, g, r = (src[:, :, 0], src[:, :, 1], src[:, :, 2])
        if source == "RGB":
            b, r = r, b
        grey = 0.212671 * r + 0.715160 * g + 0.072169 * b
        rounded(f"{name} ({source} {depth} to {out_depth})", load(f"out_{name}"),
                grey[:, :, None], out_depth)


def gray_to_color():
    # name, source depth, FractR, FractG, FractB; the output is BGR 8u
    for name, depth, red, green, blue in cases():
        grey = load(f"in_{name}")[:, :, 0]
        fractions = (float(blue), float(green), float(red))
        expected = np.stack([grey * f for f in fractions], axis=2)
        rounded(f"{name} ({depth}, R {red} G {green} B {blue})", load(f"out_{name}"), expected,
                "8u")


def bitonal_to_gray():
    # name, output depth, zero value, one value
    for name, depth, zero, one in cases():
        bits = load(f"in_{name}")
        expected = np.where(bits != 0, int(one), int(zero))
        rounded(f"{name} ({depth}, {zero}/{one})", load(f"out_{name}"), expected, depth)


def compose_channels():
    # name, depth: channel k of the output is source k
    for name, depth in cases():
        expected = np.concatenate([load(f"{s}_{name}") for s in "abc"], axis=2)
        same(f"{name} ({depth})", load(f"out_{name}"), expected)


def extract_channel():
    # name, channel (from 1)
    for name, channel in cases():
        src = load(f"in_{name}")
        c = int(channel) - 1
        same(f"{name} (channel {channel})", load(f"out_{name}"), src[:, :, c:c + 1])


FAMILIES = {"colour_model": colour_model, "color_to_gray": color_to_gray,
            "gray_to_color": gray_to_color, "bitonal_to_gray": bitonal_to_gray,
            "compose_channels": compose_channels, "extract_channel": extract_channel}

FAMILIES[family]()
