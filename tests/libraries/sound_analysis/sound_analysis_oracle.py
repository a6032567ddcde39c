#!/usr/bin/env python3
"""numpy/scipy answers for the sound-analysis blocks' tests: the signal layer oracle's operations
(tests/media/spl/spl_oracle.py) and the blocks' own measures, computed from their definitions."""
import os
import sys

import numpy as np
import scipy.signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'media',
                                'spl'))
import spl_oracle  # noqa: E402

LAYER_ANSWER = spl_oracle.answer


def spectrum(x, windowed):
    """The full N-point spectrum of one analysis window, Blackman-windowed or not."""
    w = scipy.signal.windows.blackman(len(x), sym=True) if windowed else np.ones(len(x))
    return np.fft.fft(x * w)


def centroid(fs, threshold, x, windowed):
    half = np.abs(np.fft.rfft(x * (scipy.signal.windows.blackman(len(x)) if windowed else 1.0)))
    n = len(x)
    level = 10 * np.log10(np.sqrt(half.sum() / (n // 2 + 1))) if half.sum() > 0 else -np.inf
    if not level > threshold:
        return 0.0
    return float((np.arange(n // 2 + 1) * fs / n * half).sum() / half.sum())


def energy(x, windowed):
    e = (np.abs(spectrum(x, windowed)) ** 2).sum()
    return 10 * np.log10(np.sqrt(e / len(x))) if e > 0 else 0.0


def pitch(fs, x):
    """Autocorrelation pitch: the strongest strict local maximum between fs/600 and fs/40."""
    n = len(x)
    r = np.correlate(x, x, 'full')[n - 1:]
    lo = min(max(int(np.ceil(fs / 600.0)), 0), n - 1)
    hi = min(max(int(np.ceil(fs / 40.0)), 0), n - 1)
    best, lag = 0.0, n
    for j in range(lo, hi - 1):
        if j >= 1 and r[j] > r[j - 1] and r[j] > r[j + 1] and r[j] > best:
            best, lag = r[j], j
    f = fs / lag
    return f if 40.0 < f < 600.0 else 0.0


def answer(op, p, arrays):
    if op == 'spectrum':
        return spl_oracle.interleave(spectrum(arrays[0], bool(p[0])))
    if op == 'centroid':
        return [centroid(p[0], p[1], arrays[0], bool(p[2]))]
    if op == 'energy':
        return [energy(arrays[0], bool(p[0]))]
    if op == 'pitch':
        return [pitch(p[0], arrays[0])]
    return LAYER_ANSWER(op, p, arrays)


if __name__ == '__main__':
    # The layer oracle's reading and writing, answering through this script's operations.
    spl_oracle.answer = answer
    spl_oracle.main()
