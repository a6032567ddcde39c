"""The oracle of the polar spectrum tests: a random real image's spectrum by numpy.fft, packed in
the RCPack2D layout, with its modulus and phase at every frequency.

    spectrum_polar_oracle.py HEIGHT WIDTH SEED

prints three lines, "packed", "modulus" and "phase", each followed by HEIGHT x WIDTH numbers row
after row."""
import sys

import numpy as np


def pack(spectrum):
    h, w = spectrum.shape
    packed = np.zeros((h, w))
    last_pair = w if w % 2 else w - 1

    def column(c, v):
        packed[0, c] = spectrum[0, v].real
        k = 1
        while 2 * k - 1 <= h - 1:
            packed[2 * k - 1, c] = spectrum[k, v].real
            if 2 * k <= h - 1:
                packed[2 * k, c] = spectrum[k, v].imag
            k += 1

    column(0, 0)
    for r in range(h):
        for m in range(1, (last_pair - 1) // 2 + 1):
            packed[r, 2 * m - 1] = spectrum[r, m].real
            packed[r, 2 * m] = spectrum[r, m].imag
    if w % 2 == 0 and w > 1:
        column(w - 1, w // 2)
    return packed


def main():
    h, w, seed = (int(a) for a in sys.argv[1:4])
    image = np.random.default_rng(seed).uniform(-1.0, 1.0, (h, w))
    spectrum = np.fft.fft2(image)
    for name, values in (("packed", pack(spectrum)), ("modulus", np.abs(spectrum)),
                         ("phase", np.angle(spectrum))):
        print(name, " ".join(repr(float(v)) for v in values.ravel()))


if __name__ == "__main__":
    main()
