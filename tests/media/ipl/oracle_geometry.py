"""Resampling, rotation and remapping (geometry_oracle_test.cpp)."""
import cv2
import numpy as np

from oracle_support import cases, depth, differs, dtype, limits, put, region, same, saturate

INTERPOLATIONS = {0: cv2.INTER_NEAREST, 1: cv2.INTER_LINEAR, 2: cv2.INTER_CUBIC,
                  3: cv2.INTER_AREA}
SMOOTH_EDGE = 16


def computed_in(f, side, interpolate):
    """Signed 8 and 32 bits are interpolated in float (exact for them), then rounded back."""
    if interpolate != 0 and depth(f, side) == -8:
        return np.float32
    if interpolate != 0 and depth(f, side) == -32:
        return np.float64
    return dtype(f, side)


def with_channels(a):
    return a if a.ndim == 3 else a[:, :, None]


def part(image, f, side, t):
    rows, cols, chans = region(f, side, image)
    return np.ascontiguousarray(image[rows, cols, chans].astype(t))


def resample():
    # The source region scaled by the fractions (sizes truncated) into the destination's corner.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        interpolate = int(f["interpolate"])
        values = part(src, f, "src", computed_in(f, "src", interpolate))
        w = values.shape[1] * int(f["x_dst"]) // int(f["x_src"])
        h = values.shape[0] * int(f["y_dst"]) // int(f["y_src"])
        result = with_channels(cv2.resize(values, (w, h),
                                          interpolation=INTERPOLATIONS[interpolate]))
        same(f"case {k}", case("out"), put(before, f, "dst", saturate(result, f, "dst")))


def rotate():
    # Unreached pixels keep their value; with smoothed edges the image fades out over its
    # outermost pixel by the share of each destination pixel it covers.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        interpolate = int(f["interpolate"])
        smooth = interpolate & SMOOTH_EDGE
        interpolate &= ~SMOOTH_EDGE
        t = computed_in(f, "src", interpolate)
        values = part(src, f, "src", t)
        kept = part(before, f, "dst", t)
        a = np.deg2rad(f["angle"])
        m = np.array([[np.cos(a), np.sin(a), f["x_shift"]], [-np.sin(a), np.cos(a), f["y_shift"]]])
        size = (kept.shape[1], kept.shape[0])
        flags = INTERPOLATIONS[interpolate]
        plain = with_channels(cv2.warpAffine(values, m, size, dst=kept.copy(), flags=flags,
                                             borderMode=cv2.BORDER_TRANSPARENT))
        got = case("out")
        if not smooth:
            same(f"case {k}", got, put(before, f, "dst", saturate(plain, f, "dst")))
            continue
        # Where each destination pixel comes from, at OpenCV's 1/32 pixel steps.
        inverse = cv2.invertAffineTransform(m)
        ys, xs = np.mgrid[0 : size[1], 0 : size[0]].astype(np.float64)
        sx = np.round((inverse[0, 0] * xs + inverse[0, 1] * ys + inverse[0, 2]) * 32) / 32
        sy = np.round((inverse[1, 0] * xs + inverse[1, 1] * ys + inverse[1, 2]) * 32) / 32
        h, w = values.shape[:2]
        cover = (np.clip(np.minimum(sx + 1, w - sx), 0, 1) *
                 np.clip(np.minimum(sy + 1, h - sy), 0, 1))[:, :, None]
        edge = with_channels(cv2.warpAffine(values, m, size, flags=flags,
                                            borderMode=cv2.BORDER_REPLICATE)).astype(np.float64)
        blend = edge * cover + kept * (1 - cover)
        inside = ((sx >= 1 / 16) & (sx <= w - 1 - 1 / 16) & (sy >= 1 / 16) &
                  (sy <= h - 1 - 1 / 16))[:, :, None]
        outside = ((sx <= -1 - 1 / 16) | (sx >= w + 1 / 16) | (sy <= -1 - 1 / 16) |
                   (sy >= h + 1 / 16))[:, :, None]
        slack = np.abs(edge - kept) / 16 + (1e-3 if depth(f, "dst") == 32 else 1)
        slack = np.where(inside | outside, 0, slack)
        rows, cols, chans = region(f, "dst", before)
        ours = got[rows, cols, chans][: size[1], : size[0]]
        low, high = limits(f, "dst")
        expected = np.where(inside, saturate(edge, f, "dst"),
                            np.where(outside, kept, np.clip(blend, low, high)))
        diff = np.abs(ours - expected) - slack
        if diff.max() > 1e-9:
            where = np.unravel_index(np.argmax(diff), diff.shape)
            raise SystemExit(f"case {k}: at {where} got {ours[where]}, expected {expected[where]}")
        same(f"case {k}: outside the region", got, put(before, f, "dst", ours))
        differs(f"case {k}: smoothing", ours, saturate(plain, f, "dst"))


def remap():
    # dst(x, y) = src(x map, y map) over the common size; pixels mapped outside keep their value.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        interpolate = int(f["interpolate"])
        t = computed_in(f, "src", interpolate)
        values = part(src, f, "src", t)
        mx, my, mw, mh = (int(f[n]) for n in ("map_x", "map_y", "map_w", "map_h"))
        kept = part(before, f, "dst", t)
        h, w = min(kept.shape[0], mh), min(kept.shape[1], mw)
        x_map = np.ascontiguousarray(case("x_map")[my : my + h, mx : mx + w, 0], np.float32)
        y_map = np.ascontiguousarray(case("y_map")[my : my + h, mx : mx + w, 0], np.float32)
        result = with_channels(cv2.remap(values, x_map, y_map, INTERPOLATIONS[interpolate],
                                         dst=np.ascontiguousarray(kept[:h, :w]),
                                         borderMode=cv2.BORDER_TRANSPARENT))
        same(f"case {k}", case("out"), put(before, f, "dst", saturate(result, f, "dst")))
