"""What the frequency-domain blocks must give, by numpy.fft.

Usage: fft_oracle.py FAMILY FOLDER. The test wrote into FOLDER a manifest `cases.txt` (one case a
line: its name and the words each family below reads) and, for each case, the block's inputs
(`in_<name>`, `in2_<name>`) and output (`out_<name>`) as .npy files of shape (height, width,
channels). Exit code 0: every case agrees; 1: the first that does not, described.

The packed spectrum of a W x H channel with spectrum F (row u, column v): the first column holds
Re F[0,0], then Re F[k,0], Im F[k,0] for k = 1, 2, ... (an even H ends with Re F[H/2,0]); for an
even W the last column holds the same for column W/2; the other columns of row r hold
Re F[r,m], Im F[r,m] for m = 1 .. (W-1)/2. The inverse is found as the real image whose packed
spectrum is the input, by solving the packing's linear system, independently of any unpacking."""
import sys

import numpy as np

family, folder = sys.argv[1], sys.argv[2]

RANGES = {"8u": (0, 255), "8s": (-128, 127), "16u": (0, 65535), "16s": (-32768, 32767),
          "32s": (-(2**31), 2**31 - 1)}


def load(name):
    return np.load(f"{folder}/{name}.npy").astype(np.float64)


def cases():
    with open(f"{folder}/cases.txt") as manifest:
        return [line.split() for line in manifest if line.strip()]


def column_pack(spectrum_column, height):
    """One packed column (length H) of a spectrum column."""
    out = np.zeros(height)
    out[0] = spectrum_column[0].real
    for k in range(1, (height - 1) // 2 + 1):
        out[2 * k - 1] = spectrum_column[k].real
        out[2 * k] = spectrum_column[k].imag
    if height % 2 == 0 and height > 1:
        out[height - 1] = spectrum_column[height // 2].real
    return out


def pack(spectrum):
    height, width = spectrum.shape
    out = np.zeros((height, width))
    out[:, 0] = column_pack(spectrum[:, 0], height)
    if width % 2 == 0 and width > 1:
        out[:, width - 1] = column_pack(spectrum[:, width // 2], height)
    for m in range(1, (width - 1) // 2 + 1):
        out[:, 2 * m - 1] = spectrum[:, m].real
        out[:, 2 * m] = spectrum[:, m].imag
    return out


def unpack_to_image(packed):
    """The real image whose packed spectrum is `packed`."""
    height, width = packed.shape
    basis = np.zeros((height * width, height * width))
    for i in range(height * width):
        unit = np.zeros(height * width)
        unit[i] = 1.0
        basis[:, i] = pack(np.fft.fft2(unit.reshape(height, width))).ravel()
    return np.linalg.solve(basis, packed.ravel()).reshape(height, width)


def channels(image, function):
    return np.stack([function(image[:, :, c]) for c in range(image.shape[2])], axis=2)


def same(what, got, exact, depth):
    if got.shape != exact.shape:
        sys.exit(f"{what}: shape {got.shape}, expected {exact.shape}")
    if depth == "32f":
        # Single precision over the transform's log2(n) stages, against the largest value.
        tolerance = 2e-6 * max(1.0, np.abs(exact).max()) * max(1.0, np.log2(exact.size))
        expected = exact
    else:
        low, high = RANGES[depth]
        expected = np.clip(np.rint(exact), low, high)
        tolerance = 1.0
    diff = np.abs(got - expected)
    if diff.max(initial=0) > tolerance:
        where = np.unravel_index(np.argmax(diff), diff.shape)
        sys.exit(f"{what}: at {where} got {got[where]}, expected {expected[where]} "
                 f"(exact {exact[where]})")


def transforms():
    # name direction(forward|inverse|noscale) output-depth
    for name, direction, depth in cases():
        src = load(f"in_{name}")
        if direction == "forward":
            exact = channels(src, lambda c: pack(np.fft.fft2(c)))
        else:
            scale = src.shape[0] * src.shape[1] if direction == "noscale" else 1
            exact = channels(src, lambda c: unpack_to_image(c) * scale)
        same(name, load(f"out_{name}"), exact, depth)


def packed_multiply():
    # name
    for (name,) in cases():
        a, b = load(f"in_{name}"), load(f"in2_{name}")
        exact = np.zeros(a.shape)
        for c in range(a.shape[2]):
            product = np.fft.fft2(unpack_to_image(a[:, :, c])) * np.fft.fft2(
                unpack_to_image(b[:, :, c]))
            exact[:, :, c] = pack(product)
            # The product is the spectrum of the cyclic convolution of the two images.
            spatial_a, spatial_b = unpack_to_image(a[:, :, c]), unpack_to_image(b[:, :, c])
            height, width = spatial_a.shape
            convolution = np.zeros((height, width))
            for dy in range(height):
                for dx in range(width):
                    convolution += spatial_a[dy, dx] * np.roll(spatial_b, (dy, dx), axis=(0, 1))
            if not np.allclose(pack(np.fft.fft2(convolution)), exact[:, :, c], atol=1e-6):
                sys.exit(f"{name}: the oracle's product is not the cyclic convolution")
        same(name, load(f"out_{name}"), exact, "32f")


def unpack():
    # name part(real|imaginary): in_ is the spatial image RealFFT transformed, out_ the part.
    for name, part in cases():
        src = load(f"in_{name}")
        height, width = src.shape[:2]
        w = width // 2 + 1
        exact = np.zeros((height, w, src.shape[2]))
        for c in range(src.shape[2]):
            spectrum = np.fft.fft2(src[:, :, c])
            packed = pack(spectrum)
            exact[:, 0, c] = packed[:, 0]
            if w > 1:
                exact[:, w - 1, c] = packed[:, 2 * w - 3]
            for x in range(1, w - 1):
                exact[:, x, c] = spectrum[:, x].real if part == "real" else spectrum[:, x].imag
        same(name, load(f"out_{name}"), exact, "32f")


{"transforms": transforms, "packed_multiply": packed_multiply, "unpack": unpack}[family]()
