"""Template matching (matching_oracle_test.cpp): OpenCV's matchTemplate on the same picture and
pattern, signed 8-bit ones taken by their signed values in float."""
import cv2
import numpy as np

from oracle_support import cases, same


def match_template():
    for k, facts, load in cases():
        dtype = np.float32 if facts["signed"] else np.uint8
        picture = load("picture")[:, :, 0].astype(dtype)
        pattern = load("pattern")[:, :, 0].astype(dtype)
        expected = cv2.matchTemplate(picture, pattern, int(facts["method"]))
        got = load("result")[:, :, 0]
        # The unnormalised scores reach millions: compare relatively.
        scale = max(1.0, float(np.abs(expected).max()))
        same(f"case {k} (method {int(facts['method'])})", got / scale, expected / scale,
             tolerance=1e-5)
