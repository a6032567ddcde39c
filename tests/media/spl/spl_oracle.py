#!/usr/bin/env python3
"""numpy/scipy answers for the signal layer's tests. Each input line: an operation, its numeric
parameters, then its arrays, each after ' ;'. Each output line: the answer's numbers (complex
values as re, im pairs)."""
import sys

import numpy as np
import scipy.fft
import scipy.signal


def interleave(c):
    c = np.asarray(c, dtype=np.complex128)
    return np.column_stack([c.real, c.imag]).ravel()


def pairs(re_im):
    return re_im[0::2] + 1j * re_im[1::2]


def window(code, n):
    m = np.arange(n)
    if n == 1:
        return np.ones(1)
    theta = 2.0 * np.pi * m / (n - 1)
    if code == 0:
        return np.ones(n)
    if code == 1:
        return scipy.signal.windows.bartlett(n, sym=True)
    if code == 2:  # the Blackman member whose second and last-but-one samples are 0 as well
        alpha = -0.5 / (1.0 + np.cos(2.0 * np.pi / (n - 1)))
        return (alpha + 1) / 2 - 0.5 * np.cos(theta) - alpha / 2 * np.cos(2 * theta)
    if code == 3:
        return scipy.signal.windows.hamming(n, sym=True)
    if code == 4:
        return scipy.signal.windows.hann(n, sym=True)
    if code == 5:
        return scipy.signal.windows.blackman(n, sym=True)
    raise ValueError(code)


def firwin(ntaps, f1, f2, kind, code, normalise):
    if code != 2 and (kind != 1 or ntaps % 2 == 1):
        names = {0: 'boxcar', 1: 'bartlett', 3: 'hamming', 4: 'hann'}
        cutoff = [2 * f1] if kind < 2 else [2 * f1, 2 * f2]
        return scipy.signal.firwin(ntaps, cutoff, window=names[code], pass_zero=(kind == 0),
                                   scale=bool(normalise))
    # scipy's own rule (ideal response about the centre, windowed, scaled at the first
    # passband's reference frequency) for what firwin does not take.
    m = np.arange(ntaps) - (ntaps - 1) / 2.0
    low = 2 * f1 * np.sinc(2 * f1 * m)
    if kind == 0:
        h, f0 = low, 0.0
    elif kind == 1:
        h, f0 = np.sinc(m) - low, 0.5
    else:
        h, f0 = 2 * f2 * np.sinc(2 * f2 * m) - low, (f1 + f2) / 2
    h = h * window(code, ntaps)
    if normalise:
        h = h / np.real(np.sum(h * np.exp(-2j * np.pi * f0 * m)))
    return h


def mel(f, a, b):
    return a * np.log10(1 + f / b)


def mel_inverse(m, a, b):
    return b * (10 ** (m / a) - 1)


def mfcc(fs, nfilters, low, high, ncoeffs, floor, lifter, area, ortho, a, b, power):
    nfft = len(power)
    bins = np.arange(nfft // 2 + 1) * fs / nfft
    edges = mel_inverse(np.linspace(mel(low, a, b), mel(high, a, b), nfilters + 2), a, b)
    energies = np.zeros(nfilters)
    for j in range(nfilters):
        left, centre, right = edges[j:j + 3]
        rise = (bins - left) / (centre - left)
        fall = (right - bins) / (right - centre)
        w = np.clip(np.minimum(rise, fall), 0, None)
        if area:
            w = w * 2 / (right - left)
        energies[j] = np.sum(w * power[:nfft // 2 + 1])
    logs = np.log(np.maximum(energies, floor))
    c = scipy.fft.dct(logs, type=2, norm='ortho' if ortho else None)
    if not ortho:
        c = c / 2  # scipy's unnormalised DCT-II carries a factor 2
    c = c[:ncoeffs]
    if lifter > 0:
        c = c * (1 + lifter / 2 * np.sin(np.pi * np.arange(ncoeffs) / lifter))
    return c


def answer(op, p, arrays):
    if op == 'rfft':
        return interleave(np.fft.rfft(arrays[0]))
    if op == 'irfft':
        return np.fft.irfft(pairs(arrays[0]), int(p[0]))
    if op == 'fft':
        c = pairs(arrays[0])
        return interleave(np.fft.ifft(c) if p[0] else np.fft.fft(c))
    if op == 'window':
        return window(int(p[0]), int(p[1]))
    if op == 'firwin':
        return firwin(int(p[0]), p[1], p[2], int(p[3]), int(p[4]), int(p[5]))
    if op == 'lfilter':
        return scipy.signal.lfilter(arrays[0], arrays[1], arrays[2])
    if op == 'sosfilt':
        return scipy.signal.sosfilt(arrays[0].reshape(-1, 6), arrays[1])
    if op == 'autocorr':
        x, lags, kind = arrays[0], int(p[0]), int(p[1])
        n = len(x)
        full = np.correlate(x, x, 'full')[n - 1:]
        full = np.concatenate([full, np.zeros(max(0, lags - n))])[:lags]
        if kind == 1:
            full = full / n
        elif kind == 2:
            full = np.array([v / (n - j) if j < n else 0.0 for j, v in enumerate(full)])
        return full
    if op == 'crosscorr':
        a, b = arrays
        lo, hi = int(p[0]), int(p[1])
        return np.array([sum(a[i] * b[i + k] for i in range(len(a)) if 0 <= i + k < len(b))
                         for k in range(lo, hi + 1)])
    if op == 'dct':
        return scipy.fft.dct(arrays[0], type=3 if p[0] else 2, norm='ortho')
    if op == 'mfcc':
        fs, nfilters, low, high, ncoeffs, floor, lifter, area, ortho, a, b = p
        return mfcc(fs, int(nfilters), low, high, int(ncoeffs), floor, lifter, area, ortho, a, b,
                    arrays[0])
    if op == 'tone':
        rfreq, phase, mag, n = p
        return mag * np.cos(2 * np.pi * rfreq * np.arange(int(n)) + phase)
    raise ValueError(op)


def main():
    for line in open(sys.argv[1]):
        parts = line.split(' ;')
        head = parts[0].split()
        arrays = [np.array([float(v) for v in part.split()]) for part in parts[1:]]
        values = answer(head[0], [float(v) for v in head[1:]], arrays)
        print(' '.join(repr(float(v)) for v in values))


if __name__ == '__main__':
    main()
