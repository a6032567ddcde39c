"""Float operations with a value and element functions (elementwise_oracle_test.cpp)."""
import numpy as np

from oracle_support import cases, dtype, put, region, same, saturate


def taken(f, src):
    rows, cols, chans = region(f, "src", src)
    return src[rows, cols, chans]


def float_value():
    # Single precision, no saturation: overflow gives infinity.
    for k, f, case in cases():
        src, before = case("src"), case("before")
        values = taken(f, src).astype(np.float32)
        value = np.float32(f["value"])
        result = values * value if f["multiply"] else values + value
        same(f"case {k}", case("out"), put(before, f, "dst", result))


def user():
    # The function's int result saturated into the depth.
    rules = {
        0: lambda v: np.floor(np.sqrt(np.maximum(v, 0))),
        1: lambda v: 3 * v - 100,
        2: lambda v: np.trunc(v / 2) - 100,
    }
    for k, f, case in cases():
        src, before = case("src"), case("before")
        result = saturate(rules[int(f["function"])](taken(f, src)), f, "dst")
        same(f"case {k}", case("out"), put(before, f, "dst", result.astype(dtype(f, "dst"))))


def user_float():
    for k, f, case in cases():
        src, before = case("src"), case("before")
        v = taken(f, src).astype(np.float32)
        result = np.where(v < 0, -v * v, np.sqrt(np.maximum(v, 0))).astype(np.float32)
        same(f"case {k}", case("out"), put(before, f, "dst", result))
