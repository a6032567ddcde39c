"""What the morph mirror must give, by numpy and OpenCV's Python binding.

Usage: morph_mirror_oracle.py mirror FOLDER. The test wrote into FOLDER a manifest `cases.txt`
(one case a line: its name, the interpolation code and the four weights neutral, fish-eye, vortex,
diablo) and, for each case, the block's input (`in_<name>`) and output (`out_<name>`) as .npy files
of shape (height, width, channels). The maps are computed here in double precision and kept as
32-bit floats, blended in 32-bit floats, and the image is remapped onto zeros: a destination pixel
whose source lies outside the image stays 0. Exit code 0: every case agrees; 1: the first that
does not, described."""
import sys

import cv2
import numpy as np

family, folder = sys.argv[1], sys.argv[2]

DTYPES = {"8u": np.uint8, "16u": np.uint16}


def maps(w, h):
    cx, cy = w // 2, h // 2
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    px, py = x - cx, y - cy
    r = np.sqrt(px * px + py * py)
    theta = np.arctan2(py, px)
    theta = np.where(theta <= 0, theta + 2 * np.pi, theta)

    neutral = (x, y)
    bulged = r * np.exp(0.02 * (r - cx))
    fish = (cx + bulged * np.cos(theta), cy + bulged * np.sin(theta))
    # An image one pixel wide or high: no twist and no squeeze (they would divide by zero).
    twist = 5.5 / np.sqrt(cx * cy) if cx * cy > 0 else 0.0
    swirled = theta + twist * r
    vortex = (cx + r * np.cos(swirled), cy + r * np.sin(swirled))
    dx, dy = cx - x, cy - y
    if cx > 0 and cy > 0:
        offset = 1000.0 * (np.abs(dx) * dx / (cx * cx)) * (dy * dy / (cy * cy))
    else:
        offset = np.zeros_like(x)
    diablo = (x.astype(np.float32) + offset.astype(np.float32), y)
    return [tuple(np.asarray(m, np.float32) for m in pair)
            for pair in (neutral, fish, vortex, diablo)]


def blend(pairs, neutral, fish, vortex, diablo):
    f32 = np.float32
    w0 = max(f32(neutral), f32(0.01))
    k = 1.0 - float(w0)
    wf, wv, wd = f32(fish * k), f32(vortex * k), f32(diablo * k)
    scale = f32(1.0) / (wd + wv + wf + w0)
    return [(wf * pairs[1][a] + wv * pairs[2][a] + wd * pairs[3][a] + w0 * pairs[0][a]) * scale
            for a in (0, 1)]


def mirror():
    with open(f"{folder}/cases.txt") as manifest:
        lines = [line.split() for line in manifest if line.strip()]
    for name, depth, interpolation, *weights in lines:
        src = np.load(f"{folder}/in_{name}.npy").astype(DTYPES[depth])
        got = np.load(f"{folder}/out_{name}.npy")
        h, w, c = src.shape
        mx, my = blend(maps(w, h), *map(float, weights))
        flags = [cv2.INTER_NEAREST, cv2.INTER_LINEAR, cv2.INTER_CUBIC][int(interpolation)]
        plane = np.ascontiguousarray(src[:, :, 0] if c == 1 else src)
        expected = cv2.remap(plane, mx, my, flags, dst=np.zeros_like(plane),
                             borderMode=cv2.BORDER_TRANSPARENT).reshape(h, w, c)
        diff = np.abs(got - expected.astype(np.float64))
        if diff.max(initial=0) > 0:
            where = np.unravel_index(np.argmax(diff), diff.shape)
            sys.exit(f"{name} ({depth}, interpolation {interpolation}, weights {weights}): at "
                     f"{where} got {got[where]}, expected {expected[where]} "
                     f"({np.count_nonzero(diff)} elements differ)")


{"mirror": mirror}[family]()
