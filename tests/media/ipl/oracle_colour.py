"""Colour models in both directions (colour_oracle_test.cpp)."""
import cv2
import numpy as np

from oracle_support import cases, differs, dtype, put, region, same

# Per model: to the model from blue-first and red-first RGB, and back to each.
CODES = {
    0: (cv2.COLOR_BGR2HSV_FULL, cv2.COLOR_RGB2HSV_FULL, cv2.COLOR_HSV2BGR_FULL,
        cv2.COLOR_HSV2RGB_FULL),
    1: (cv2.COLOR_BGR2HLS_FULL, cv2.COLOR_RGB2HLS_FULL, cv2.COLOR_HLS2BGR_FULL,
        cv2.COLOR_HLS2RGB_FULL),
    2: (cv2.COLOR_BGR2XYZ, cv2.COLOR_RGB2XYZ, cv2.COLOR_XYZ2BGR, cv2.COLOR_XYZ2RGB),
    3: (cv2.COLOR_BGR2Luv, cv2.COLOR_RGB2Luv, cv2.COLOR_Luv2BGR, cv2.COLOR_Luv2RGB),
    4: (cv2.COLOR_BGR2YUV, cv2.COLOR_RGB2YUV, cv2.COLOR_YUV2BGR, cv2.COLOR_YUV2RGB),
    5: (cv2.COLOR_BGR2YCrCb, cv2.COLOR_RGB2YCrCb, cv2.COLOR_YCrCb2BGR, cv2.COLOR_YCrCb2RGB),
}
# OpenCV's default 8-bit hue, 0 to 180, which the layer's rule differs from.
HALF_HUE = {
    0: (cv2.COLOR_BGR2HSV, cv2.COLOR_RGB2HSV, cv2.COLOR_HSV2BGR, cv2.COLOR_HSV2RGB),
    1: (cv2.COLOR_BGR2HLS, cv2.COLOR_RGB2HLS, cv2.COLOR_HLS2BGR, cv2.COLOR_HLS2RGB),
}


def hue16(values, code, to_model):
    """16-bit hue models: hue 0 to 65535 for a full turn (65536 is 0), the other channels 0 to
    65535, through OpenCV's float conversion (degrees and 0 to 1), scaled in single precision."""
    v = values.astype(np.float32)
    if to_model:
        v = v * np.float32(1 / 65535)
    else:
        v[..., 0] *= np.float32(360 / 65536)
        v[..., 1:] *= np.float32(1 / 65535)
    c = cv2.cvtColor(v, code)
    if not to_model:
        return np.clip(np.rint(c * np.float32(65535)), 0, 65535)
    c = c.astype(np.float64)
    hue = c[..., 0] * (65536 / 360)
    hue[hue >= 65535.5] = 0
    c[..., 0] = hue
    c[..., 1:] *= 65535
    return np.clip(np.rint(c), 0, 65535)


def convert():
    for k, f, case in cases():
        src, before = case("src"), case("before")
        model, to_model, blue_first = int(f["model"]), f["to_model"], f["blue_first"]
        t = dtype(f, "src")
        rows, cols, _ = region(f, "src", src)
        values = np.ascontiguousarray(src[rows, cols].astype(t))
        which = (0 if to_model else 2) + (0 if blue_first else 1)
        code = CODES[model][which]
        if t == np.uint16 and model in HALF_HUE:
            result = hue16(values, code, to_model)
        else:
            result = cv2.cvtColor(values, code)
        same(f"case {k}", case("out"), put(before, f, "dst", result))
        if t == np.uint8 and model in HALF_HUE:
            differs(f"case {k}: hue range", result, cv2.cvtColor(values, HALF_HUE[model][which]))
