#!/usr/bin/env python3
"""numpy answers for the harmonic engine's tests: synthetic harmonic tones with known partials,
the Blackman window's sum and the spectral kernel of the window, from their definitions, and the
fundamental of a whole signal.

Input: one request a line, "op p1 p2 ... ; array ; array"; output: one line of numbers each."""
import sys

import numpy as np


def tone(fs, f0, n, amplitudes, phases):
    t = np.arange(int(n)) / fs
    x = np.zeros(int(n))
    for j, (a, p) in enumerate(zip(amplitudes, phases), start=1):
        x += a * np.cos(2 * np.pi * j * f0 * t + p)
    return x


def kernel():
    x = -3 + np.arange(193) / 32.0
    return 0.42 * np.sinc(x) + 0.25 * (np.sinc(x - 1) + np.sinc(x + 1)) + \
        0.04 * (np.sinc(x - 2) + np.sinc(x + 2))


def fundamental(fs, x, low, high):
    """The strongest spectral peak between low and high Hz of the whole signal (Hann window, 16
    times zero-padded), its frequency refined on the parabola through its log magnitudes."""
    n = len(x)
    size = 16 * (1 << int(np.ceil(np.log2(n))))
    magnitude = np.abs(np.fft.rfft(x * np.hanning(n), size))
    bins = np.arange(len(magnitude)) * fs / size
    inside = np.where((bins > low) & (bins < high))[0]
    k = inside[np.argmax(magnitude[inside])]
    c, e, g = np.log(magnitude[k - 1:k + 2])
    return (k + 0.5 * (c - g) / (c - 2 * e + g)) * fs / size


def answer(op, p, arrays):
    if op == 'tone':
        return tone(p[0], p[1], p[2], p[3:], arrays[0] if arrays else np.zeros(len(p) - 3))
    if op == 'blackman_sum':
        return [np.blackman(int(p[0])).sum()]
    if op == 'kernel':
        return kernel()
    if op == 'fundamental':
        return [fundamental(p[0], np.asarray(arrays[0]), p[1], p[2])]
    if op == 'autocorr':
        x = np.asarray(arrays[0])
        return np.correlate(x, x, 'full')[len(x) - 1:]
    raise ValueError('unknown request ' + op)


def main():
    with open(sys.argv[1]) as requests:
        for line in requests:
            parts = line.rstrip('\n').split(' ;')
            head = parts[0].split()
            op, params = head[0], [float(v) for v in head[1:]]
            arrays = [np.array([float(v) for v in part.split()]) for part in parts[1:]]
            print(' '.join(repr(float(v)) for v in answer(op, params, arrays)))


if __name__ == '__main__':
    main()
