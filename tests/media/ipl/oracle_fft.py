"""The transforms and the packed product against numpy.fft (fft_oracle_test.cpp).

The packing (RCPack2D) is written out here from its definition: per channel of W x H, Re(u, v)
and Im(u, v) the spectrum at frequency row u and column v, the first column holds Re(0, 0), then
Re(k, 0), Im(k, 0) for k = 1, 2, ... (an even H ends with Re(H/2, 0)); for an even W the last
column holds column W/2 the same way; the other columns of each row r hold Re(r, m), Im(r, m)
for m = 1 .. (W' - 1) / 2, W' being W for odd W and W - 1 for even W."""
import numpy as np

from oracle_support import cases, depth, limits, region, same


def pack(spectrum):
    h, w = spectrum.shape
    packed = np.zeros((h, w))

    def column(v, c):
        packed[0, c] = spectrum[0, v].real
        for k in range(1, (h + 1) // 2):
            packed[2 * k - 1, c] = spectrum[k, v].real
            packed[2 * k, c] = spectrum[k, v].imag
        if h % 2 == 0 and h > 1:
            packed[h - 1, c] = spectrum[h // 2, v].real

    column(0, 0)
    if w % 2 == 0 and w > 1:
        column(w // 2, w - 1)
    narrow = w if w % 2 else w - 1
    for m in range(1, (narrow - 1) // 2 + 1):
        packed[:, 2 * m - 1] = spectrum[:, m].real
        packed[:, 2 * m] = spectrum[:, m].imag
    return packed


def unpack(packed):
    """The full spectrum, the half the packing leaves out completed by conjugate symmetry."""
    h, w = packed.shape
    spectrum = np.zeros((h, w), complex)

    def column(c, v):
        spectrum[0, v] = packed[0, c]
        for k in range(1, (h + 1) // 2):
            spectrum[k, v] = packed[2 * k - 1, c] + 1j * packed[2 * k, c]
            spectrum[h - k, v] = np.conj(spectrum[k, v])
        if h % 2 == 0 and h > 1:
            spectrum[h // 2, v] = packed[h - 1, c]

    column(0, 0)
    if w % 2 == 0 and w > 1:
        column(w - 1, w // 2)
    narrow = w if w % 2 else w - 1
    for m in range(1, (narrow - 1) // 2 + 1):
        spectrum[:, m] = packed[:, 2 * m - 1] + 1j * packed[:, 2 * m]
        spectrum[(h - np.arange(h)) % h, w - m] = np.conj(spectrum[:, m])
    return spectrum


def per_channel(values, fn):
    return np.stack([fn(values[:, :, c]) for c in range(values.shape[2])], axis=2)


def stored(what, got, exact, f, side):
    """Float results within the transform's single precision; integer ones rounded to nearest
    and saturated (either way at a tie)."""
    scale = max(np.abs(exact).max(), 1.0)
    if depth(f, side) == 32:
        same(what, got, exact, tolerance=2e-6 * scale * np.sqrt(exact.size))
        return
    same(what, got, np.clip(exact, *limits(f, side)), tolerance=0.5 + 2e-6 * scale)


def forward():
    for k, f, case in cases():
        src = case("src")
        rows, cols, chans = region(f, "src", src)
        values = src[rows, cols, chans]
        packed = per_channel(values, lambda channel: pack(np.fft.fft2(channel)))
        stored(f"case {k}", case("out"), packed, f, "dst")


def inverse():
    for k, _, case in cases():
        src = case("src")
        n = src.shape[0] * src.shape[1]
        scale = np.abs(src).max() * n
        same(f"case {k}: scaled", case("scaled"), src, tolerance=2e-6 * scale)
        same(f"case {k}: not scaled", case("unscaled"), src * n, tolerance=2e-6 * scale)
        same(f"case {k}: rounded", case("rounded"), np.clip(src * n, -32768, 32767),
             tolerance=0.5 + 2e-6 * scale)


def product():
    # The full spectra multiply element by element; back in the image domain that is the cyclic
    # convolution of the two images.
    for k, f, case in cases():
        a, b = case("spectrum_a"), case("spectrum_b")
        h, w, channels = a.shape
        exact = np.stack([pack(unpack(a[:, :, c]) * unpack(b[:, :, c])) for c in range(channels)],
                         axis=2)
        stored(f"case {k}: product", case("product"), exact, f, "dst")
        if depth(f, "dst") != 32:
            continue
        x, y = case("a"), case("b")
        convolution = np.zeros_like(x)
        for j in range(h):
            for i in range(w):
                convolution += x[j, i] * np.roll(np.roll(y, j, axis=0), i, axis=1)
        same(f"case {k}: cyclic convolution", case("back"), convolution,
             tolerance=1e-5 * np.abs(x).max() * np.abs(y).max() * h * w)
