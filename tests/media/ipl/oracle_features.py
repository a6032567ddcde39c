"""The feature operations (features_oracle_test.cpp): the dense Lucas-Kanade flow as numpy's least
squares over the same gradients, Canny and the pyramidal flow as OpenCV's own calls."""
import cv2
import numpy as np

from oracle_support import load, same


def dense_flow():
    for k in range(int(load("count")[0])):
        first = load(f"c{k}_first")[:, :, 0].astype(np.float64)
        second = load(f"c{k}_second")[:, :, 0].astype(np.float64)
        # Normalised 3 x 3 Sobel gradients of the first picture, borders replicated.
        padded = np.pad(first, 1, mode="edge")
        smooth = np.array([1.0, 2.0, 1.0])
        diff = np.array([-1.0, 0.0, 1.0])
        h, w = first.shape

        def window(rows, cols):
            return padded[1 + rows: 1 + rows + h, 1 + cols: 1 + cols + w]

        gx = sum(smooth[r + 1] * diff[c + 1] * window(r, c)
                 for r in (-1, 0, 1) for c in (-1, 0, 1)) / 8
        gy = sum(diff[r + 1] * smooth[c + 1] * window(r, c)
                 for r in (-1, 0, 1) for c in (-1, 0, 1)) / 8
        gt = second - first

        def sums(values):
            p = np.pad(values, 2, mode="edge")
            return sum(p[2 + r: 2 + r + h, 2 + c: 2 + c + w]
                       for r in range(-2, 3) for c in range(-2, 3))

        xx, xy, yy = sums(gx * gx), sums(gx * gy), sums(gy * gy)
        xt, yt = sums(gx * gt), sums(gy * gt)
        det = xx * yy - xy * xy
        safe = np.where(det > 1e-6, det, 1.0)
        vx = np.where(det > 1e-6, (-yy * xt + xy * yt) / safe, 0.0)
        vy = np.where(det > 1e-6, (xy * xt - xx * yt) / safe, 0.0)
        same(f"case {k}: vx", load(f"c{k}_vx")[:, :, 0], vx, tolerance=1e-3)
        same(f"case {k}: vy", load(f"c{k}_vy")[:, :, 0], vy, tolerance=1e-3)


def canny_and_flow():
    a = load("a")[:, :, 0].astype(np.uint8)
    b = load("b")[:, :, 0].astype(np.uint8)
    same("edges", load("edges")[:, :, 0], cv2.Canny(a, 20, 60, apertureSize=3))
    points = load("points").reshape(-1, 5)
    start = points[:, 0:2].astype(np.float32).reshape(-1, 1, 2)
    to, status, _ = cv2.calcOpticalFlowPyrLK(
        a, b, start, None, winSize=(15, 15), maxLevel=2,
        criteria=(cv2.TERM_CRITERIA_COUNT | cv2.TERM_CRITERIA_EPS, 20, 0.01))
    same("followed", points[:, 2:4], to.reshape(-1, 2), tolerance=1e-3)
    same("status", points[:, 4], status.reshape(-1))
