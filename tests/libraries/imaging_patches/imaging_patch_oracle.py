"""The oracle of the imaging patch tests: what the blocks of a patch must have left on their
outputs, computed with numpy and OpenCV from the pictures the patch read.

Run as `imaging_patch_oracle.py CASE FOLDER`. The folder holds the pictures, the images the
blocks left (NAME.npy, memory rows as they lie, shape (height, width, channels)) and facts.json
(NAME_bottom_up, NAME_planar and what the case set). Exit 0 when the patch agrees, else 1 with
the difference; the measured figures go to standard output either way.
"""
import json
import os
import sys

import cv2
import numpy as np


def load(folder, name, facts):
    """The image NAME as seen: upright, channels last."""
    image = np.load(os.path.join(folder, name + ".npy"))
    if facts.get(name + "_bottom_up"):
        image = image[::-1]
    return image


def picture(folder, name, flags=cv2.IMREAD_UNCHANGED):
    image = cv2.imread(os.path.join(folder, name), flags)
    if image is None:
        raise SystemExit("cannot read " + name)
    return image


def pattern_matching(folder, facts):
    """The match picture is OpenCV's template matching of the upright pictures."""
    image = picture(folder, "picture.png", cv2.IMREAD_GRAYSCALE)
    pattern = picture(folder, "pattern.png", cv2.IMREAD_GRAYSCALE)
    method = int(facts["method"])
    expected = cv2.matchTemplate(image, pattern, method).astype(np.float64)
    ours = load(folder, "match", facts)[:, :, 0]
    if ours.shape != expected.shape:
        print("match is %s, cv2 gives %s" % (ours.shape, expected.shape))
        return False
    lowest = method in (cv2.TM_SQDIFF, cv2.TM_SQDIFF_NORMED)
    pick = np.argmin if lowest else np.argmax
    peak = np.unravel_index(pick(ours), ours.shape)
    want = np.unravel_index(pick(expected), expected.shape)
    worst = float(np.max(np.abs(ours - expected)))
    scale = max(1.0, float(np.max(np.abs(expected))))
    print("method %d: peak ours (x %d, y %d), cv2 (x %d, y %d); largest difference %.3g of %.3g"
          % (method, peak[1], peak[0], want[1], want[0], worst, scale))
    return peak == want and worst <= 1e-4 * scale


def planar_yuv(folder, facts):
    """Convert's planes are the interleaved picture's channels, ExtractChannel takes one of them
    and ChromaKeyDetector keys on the interleaved picture's chroma."""
    yuv = load(folder, "yuv", facts).astype(np.int64)
    planar = load(folder, "planar", facts).astype(np.int64)
    channel = load(folder, "channel", facts)[:, :, 0].astype(np.int64)
    key = load(folder, "key", facts).astype(np.int64)
    good = True
    if not facts["planar_planar"] or facts["yuv_planar"]:
        print("the YUV picture must be interleaved and Convert's planar")
        good = False
    planes = int(np.max(np.abs(planar - yuv)))
    print("planes' largest difference from the interleaved picture: %d" % planes)
    taken = int(np.max(np.abs(channel - yuv[:, :, int(facts["channel"]) - 1])))
    print("extracted channel's largest difference: %d" % taken)
    y, u, v = yuv[:, :, 0], yuv[:, :, 1], yuv[:, :, 2]
    pass_u = (u >= facts["u"]) != bool(facts["invert_u"])
    pass_v = v >= facts["v"]
    keyed = pass_u & pass_v
    print("key passes %d of %d pixels (U %d to %d, V %d to %d)"
          % (int(np.count_nonzero(keyed)), keyed.size, u.min(), u.max(), v.min(), v.max()))
    if facts["colour"]:
        rgb = cv2.cvtColor(yuv.astype(np.uint8), cv2.COLOR_YUV2RGB).astype(np.int64)
        outside = int(np.max(np.abs(key[~keyed]))) if np.any(~keyed) else 0
        inside = int(np.max(np.abs(key[keyed] - rgb[keyed]))) if np.any(keyed) else 0
        print("key: largest value outside %d, largest difference from cv2's RGB inside %d"
              % (outside, inside))
        keys = outside == 0 and inside <= 1
    else:
        expected = np.where(keyed, y, 0)
        worst = int(np.max(np.abs(key[:, :, 0] - expected)))
        print("key's largest difference from numpy's: %d" % worst)
        keys = worst == 0
    return good and planes == 0 and taken == 0 and keys


def coloured_mask(folder, facts):
    """The saved picture is the colour (the fractions of full intensity, rounded) where the mask
    is white and the frame's colour elsewhere."""
    mask = picture(folder, "mask.png", cv2.IMREAD_GRAYSCALE)
    painted = picture(folder, "painted.png", cv2.IMREAD_COLOR).astype(np.int64)
    colour = np.floor(255.0 * np.array([facts["fraction_blue"], facts["fraction_green"],
                                        facts["fraction_red"]]) + 0.5).astype(np.int64)
    frame = np.array([facts["blue"], facts["green"], facts["red"]], dtype=np.int64)
    expected = np.where((mask == 255)[:, :, None], colour, frame)
    if painted.shape != expected.shape:
        print("the picture is %s, the mask %s" % (painted.shape, mask.shape))
        return False
    worst = int(np.max(np.abs(painted - expected)))
    print("painted picture's largest difference from numpy's: %d (%d white pixels)"
          % (worst, int(np.count_nonzero(mask == 255))))
    return worst == 0


def coloured_mask_origins(folder, facts):
    """The output seen upright is the colour (the fractions of full intensity, rounded) where the
    upright mask is white and the upright destination picture elsewhere."""
    mask = picture(folder, "mask.png", cv2.IMREAD_GRAYSCALE)
    destination = picture(folder, "dest.png", cv2.IMREAD_COLOR).astype(np.int64)
    painted = load(folder, "painted", facts).astype(np.int64)
    colour = np.floor(255.0 * np.array([facts["fraction_blue"], facts["fraction_green"],
                                        facts["fraction_red"]]) + 0.5).astype(np.int64)
    expected = np.where((mask == 255)[:, :, None], colour, destination)
    if painted.shape != expected.shape:
        print("the output is %s, numpy's %s" % (painted.shape, expected.shape))
        return False
    wrong = int(np.count_nonzero(np.any(painted != expected, axis=2)))
    print("%d of %d pixels differ from numpy's (%d white in the mask)"
          % (wrong, mask.size, int(np.count_nonzero(mask == 255))))
    return wrong == 0


CASES = {
    "coloured_mask": coloured_mask,
    "coloured_mask_origins": coloured_mask_origins,
    "pattern_matching": pattern_matching,
    "planar_yuv": planar_yuv,
}


def main():
    case, folder = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "facts.json")) as f:
        facts = json.load(f)
    sys.exit(0 if CASES[case](folder, facts) else 1)


if __name__ == "__main__":
    main()
