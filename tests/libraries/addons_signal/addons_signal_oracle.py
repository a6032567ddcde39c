#!/usr/bin/env python3
"""numpy/scipy answers for the add-ons library's signal blocks, in the signal layer oracle's
format (tests/media/spl/spl_oracle.py): correlations by numpy.correlate, spectra by numpy.fft,
FIR responses by scipy.signal.lfilter over the windowed designs."""
import os
import sys

import numpy as np
import scipy.signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'media',
                                'spl'))
import spl_oracle  # noqa: E402


def correlation(a, b, lo, hi):
    """sum over i of a[i] * b[i + k] for k = lo .. hi, from numpy.correlate's full answer."""
    full = np.correlate(b, a, 'full')
    out = []
    for k in range(lo, hi + 1):
        index = k + len(a) - 1
        out.append(full[index] if 0 <= index < len(full) else 0.0)
    return np.array(out)


def answer(op, p, arrays):
    if op == 'correlate':
        return correlation(arrays[0], arrays[1], int(p[0]), int(p[1]))
    if op == 'spectrum':
        # p: extended flag, polar flag; the window oldest sample first.
        x = arrays[0]
        c = np.fft.fft(x) if p[0] else np.fft.rfft(x)
        if p[1]:
            return np.concatenate([np.abs(c), np.angle(c)])
        return np.concatenate([c.real, c.imag])
    if op == 'fir':
        # p: taps, low, high, type (0 low, 1 high, 2 band), window code, normalise.
        taps = spl_oracle.firwin(int(p[0]), p[1], p[2], int(p[3]), int(p[4]), int(p[5]))
        return scipy.signal.lfilter(taps, [1.0], arrays[0])
    raise ValueError(op)


if __name__ == '__main__':
    spl_oracle.answer = answer
    spl_oracle.main()
