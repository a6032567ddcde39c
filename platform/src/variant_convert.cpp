// VariantChangeType: conversions among numbers, currency, booleans and text, always in the C
// locale (std::to_chars / std::from_chars never consult the process locale).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "automation_kinds.h"
#include "platform/dispatch.h"
#include "platform/variant.h"

namespace {

constexpr LONGLONG kCyScale = 10000;

// A source value widened without loss.
struct Number {
    enum Kind { Signed, Unsigned, Real, Currency } kind;
    LONGLONG i = 0;  // Signed, and Currency (scaled)
    ULONGLONG u = 0;
    double d = 0;
};

double RoundHalfEven(double x) {
    const double f = std::floor(x);
    const double rest = x - f;  // exact
    if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0.0))
        return f + 1.0;
    return f;
}

// Currency to whole units, rounding half to even.
LONGLONG CyToInteger(LONGLONG scaled) {
    LONGLONG q = scaled / kCyScale;
    const LONGLONG r = scaled % kCyScale;
    const LONGLONG half = kCyScale / 2;
    const LONGLONG magnitude = r < 0 ? -r : r;
    if (magnitude > half || (magnitude == half && (q % 2) != 0))
        q += r < 0 ? -1 : 1;
    return q;
}

template <class Int>
HRESULT ToInteger(const Number& n, Int* out) {
    using Limits = std::numeric_limits<Int>;
    switch (n.kind) {
        case Number::Signed:
        case Number::Currency: {
            const LONGLONG v = n.kind == Number::Signed ? n.i : CyToInteger(n.i);
            if (!std::in_range<Int>(v))
                return DISP_E_OVERFLOW;
            *out = static_cast<Int>(v);
            return S_OK;
        }
        case Number::Unsigned:
            if (!std::in_range<Int>(n.u))
                return DISP_E_OVERFLOW;
            *out = static_cast<Int>(n.u);
            return S_OK;
        case Number::Real: {
            if (std::isnan(n.d))
                return DISP_E_OVERFLOW;
            const double r = RoundHalfEven(n.d);
            // max() + 1 is a power of two, exact as a double even where max() itself is not.
            const double upper = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
            if (r < static_cast<double>(Limits::min()) || r >= upper)
                return DISP_E_OVERFLOW;
            *out = static_cast<Int>(r);
            return S_OK;
        }
    }
    return DISP_E_TYPEMISMATCH;
}

double ToDouble(const Number& n) {
    switch (n.kind) {
        case Number::Signed:
            return static_cast<double>(n.i);
        case Number::Unsigned:
            return static_cast<double>(n.u);
        case Number::Currency:
            return static_cast<double>(n.i) / kCyScale;
        case Number::Real:
            break;
    }
    return n.d;
}

HRESULT ToCurrency(const Number& n, CY* out) {
    constexpr LONGLONG kMax = std::numeric_limits<LONGLONG>::max() / kCyScale;
    constexpr LONGLONG kMin = std::numeric_limits<LONGLONG>::min() / kCyScale;
    switch (n.kind) {
        case Number::Currency:
            out->int64 = n.i;
            return S_OK;
        case Number::Signed:
            if (n.i > kMax || n.i < kMin)
                return DISP_E_OVERFLOW;
            out->int64 = n.i * kCyScale;
            return S_OK;
        case Number::Unsigned:
            if (n.u > static_cast<ULONGLONG>(kMax))
                return DISP_E_OVERFLOW;
            out->int64 = static_cast<LONGLONG>(n.u) * kCyScale;
            return S_OK;
        case Number::Real: {
            if (std::isnan(n.d))
                return DISP_E_OVERFLOW;
            const double r = RoundHalfEven(n.d * kCyScale);
            if (r < -0x1p63 || r >= 0x1p63)
                return DISP_E_OVERFLOW;
            out->int64 = static_cast<LONGLONG>(r);
            return S_OK;
        }
    }
    return DISP_E_TYPEMISMATCH;
}

bool IsZero(const Number& n) {
    switch (n.kind) {
        case Number::Signed:
        case Number::Currency:
            return n.i == 0;
        case Number::Unsigned:
            return n.u == 0;
        case Number::Real:
            break;
    }
    return n.d == 0.0;
}

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Whether an unsigned decimal (digits, fraction, exponent; already validated) is at least 1 in
// magnitude, which for a value out of the double's range means above it rather than below.
bool TooLarge(std::string_view s) {
    long long exponent = 0;
    const auto e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view digits = s.substr(e + 1);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.remove_prefix(1);
        for (char c : digits) {
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
        }
        if (negative)
            exponent = -exponent;
        s = s.substr(0, e);
    }
    // The position of the first significant digit relative to the decimal point.
    const auto point = s.find('.');
    const std::size_t integerDigits = point == std::string_view::npos ? s.size() : point;
    const auto first = s.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    const long long magnitude = first < integerDigits
                                    ? static_cast<long long>(integerDigits - first - 1)
                                    : -static_cast<long long>(first - integerDigits);
    return magnitude + exponent >= 0;
}

// Parses [+|-] digits [. digits] [e [+|-] digits] (at least one digit before the exponent).
HRESULT ParseNumber(std::string_view text, Number* out) {
    std::string_view s = Trim(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negative = s[pos++] == '-';
    const std::size_t mantissaStart = pos;
    std::size_t digits = 0;
    while (pos < s.size() && IsDigit(s[pos]))
        ++pos, ++digits;
    bool integral = true;
    if (pos < s.size() && s[pos] == '.') {
        integral = false;
        ++pos;
        while (pos < s.size() && IsDigit(s[pos]))
            ++pos, ++digits;
    }
    if (digits == 0)
        return DISP_E_TYPEMISMATCH;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        integral = false;
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
            ++pos;
        const std::size_t exponentStart = pos;
        while (pos < s.size() && IsDigit(s[pos]))
            ++pos;
        if (pos == exponentStart)
            return DISP_E_TYPEMISMATCH;
    }
    if (pos != s.size())
        return DISP_E_TYPEMISMATCH;

    // from_chars takes a minus sign but no plus sign.
    std::string body = negative ? "-" : "";
    body.append(s.substr(mantissaStart));
    const char* first = body.data();
    const char* last = first + body.size();
    if (integral) {
        LONGLONG i = 0;
        if (std::from_chars(first, last, i).ec == std::errc{}) {
            *out = {Number::Signed, i};
            return S_OK;
        }
        ULONGLONG u = 0;
        if (!negative && std::from_chars(first, last, u).ec == std::errc{}) {
            *out = {Number::Unsigned, 0, u};
            return S_OK;
        }
    }
    double d = 0;
    const auto result = std::from_chars(first, last, d, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is an overflow; too small is just zero.
        if (TooLarge(s.substr(mantissaStart)))
            return DISP_E_OVERFLOW;
        *out = {Number::Real, 0, 0, negative ? -0.0 : 0.0};
        return S_OK;
    }
    if (result.ec != std::errc{} || result.ptr != last)
        return DISP_E_TYPEMISMATCH;
    *out = {Number::Real, 0, 0, d};
    return S_OK;
}

// The numeric value of a source that is neither text nor an interface.
bool NumberOf(const VARIANT& v, Number* n) {
    switch (v.vt) {
        case VT_EMPTY:
            *n = {Number::Signed, 0};
            return true;
        case VT_I1:
            *n = {Number::Signed, static_cast<signed char>(v.cVal)};
            return true;
        case VT_I2:
            *n = {Number::Signed, v.iVal};
            return true;
        case VT_BOOL:
            *n = {Number::Signed, static_cast<SHORT>(v.boolVal)};
            return true;
        case VT_I4:
            *n = {Number::Signed, v.lVal};
            return true;
        case VT_INT:
            *n = {Number::Signed, v.intVal};
            return true;
        case VT_I8:
            *n = {Number::Signed, v.llVal};
            return true;
        case VT_UI1:
            *n = {Number::Unsigned, 0, v.bVal};
            return true;
        case VT_UI2:
            *n = {Number::Unsigned, 0, v.uiVal};
            return true;
        case VT_UI4:
            *n = {Number::Unsigned, 0, v.ulVal};
            return true;
        case VT_UINT:
            *n = {Number::Unsigned, 0, v.uintVal};
            return true;
        case VT_UI8:
            *n = {Number::Unsigned, 0, v.ullVal};
            return true;
        case VT_R4:
            *n = {Number::Real, 0, 0, v.fltVal};
            return true;
        case VT_R8:
            *n = {Number::Real, 0, 0, v.dblVal};
            return true;
        case VT_CY:
            *n = {Number::Currency, v.cyVal.int64};
            return true;
        default:
            return false;
    }
}

template <class T>
std::string Decimal(T value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// "%G"-style text with `precision` significant digits: 0.1 -> "0.1", 1e20 -> "1E+20".
template <class Float>
std::string General(Float value, int precision) {
    char buffer[64];
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision)
            .ptr;
    std::string text(buffer, end);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

std::string CurrencyText(LONGLONG scaled) {
    const bool negative = scaled < 0;
    // The magnitude is taken as unsigned so that the most negative amount does not overflow.
    const ULONGLONG magnitude =
        negative ? ULONGLONG{0} - static_cast<ULONGLONG>(scaled) : static_cast<ULONGLONG>(scaled);
    std::string text = negative ? "-" : "";
    text += Decimal(magnitude / kCyScale);
    ULONGLONG fraction = magnitude % kCyScale;
    if (fraction != 0) {
        std::string digits = Decimal(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    return text;
}

HRESULT TextOf(const VARIANT& v, std::string* text) {
    switch (v.vt) {
        case VT_EMPTY:
            text->clear();
            return S_OK;
        case VT_BOOL:
            *text = v.boolVal ? "True" : "False";
            return S_OK;
        case VT_R4:
            *text = General(v.fltVal, 7);
            return S_OK;
        case VT_R8:
            *text = General(v.dblVal, 15);
            return S_OK;
        case VT_CY:
            *text = CurrencyText(v.cyVal.int64);
            return S_OK;
        default:
            break;
    }
    Number n{};
    if (!NumberOf(v, &n))
        return DISP_E_TYPEMISMATCH;
    *text = n.kind == Number::Signed ? Decimal(n.i) : Decimal(n.u);
    return S_OK;
}

HRESULT StoreNumber(const Number& n, VARTYPE vt, VARIANT* out) {
    HRESULT hr = S_OK;
    switch (vt) {
        case VT_I1: {
            signed char c = 0;
            hr = ToInteger(n, &c);
            out->cVal = static_cast<CHAR>(c);
            break;
        }
        case VT_UI1:
            hr = ToInteger(n, &out->bVal);
            break;
        case VT_I2:
            hr = ToInteger(n, &out->iVal);
            break;
        case VT_UI2:
            hr = ToInteger(n, &out->uiVal);
            break;
        case VT_I4:
            hr = ToInteger(n, &out->lVal);
            break;
        case VT_UI4:
            hr = ToInteger(n, &out->ulVal);
            break;
        case VT_INT:
            hr = ToInteger(n, &out->intVal);
            break;
        case VT_UINT:
            hr = ToInteger(n, &out->uintVal);
            break;
        case VT_I8:
            hr = ToInteger(n, &out->llVal);
            break;
        case VT_UI8:
            hr = ToInteger(n, &out->ullVal);
            break;
        case VT_R8:
            out->dblVal = ToDouble(n);
            break;
        case VT_R4: {
            const double d = ToDouble(n);
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                return DISP_E_OVERFLOW;
            out->fltVal = static_cast<float>(d);
            break;
        }
        case VT_CY:
            hr = ToCurrency(n, &out->cyVal);
            break;
        case VT_BOOL:
            out->boolVal = IsZero(n) ? VARIANT_FALSE : VARIANT_TRUE;
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr))
        out->vt = vt;
    return hr;
}

HRESULT ToInterface(const VARIANT& in, VARTYPE vt, VARIANT* out) {
    if (in.vt == VT_EMPTY) {
        out->vt = vt;
        out->punkVal = nullptr;
        return S_OK;
    }
    if (in.vt != VT_DISPATCH && in.vt != VT_UNKNOWN)
        return DISP_E_TYPEMISMATCH;
    void* p = nullptr;
    if (in.punkVal &&
        FAILED(in.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p)))
        return DISP_E_TYPEMISMATCH;
    out->vt = vt;
    out->byref = p;
    return S_OK;
}

HRESULT Convert(const VARIANT& in, VARTYPE vt, VARIANT* out) {
    if (in.vt == vt)
        return VariantCopy(out, &in);
    if ((in.vt | vt) & VT_ARRAY)
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_EMPTY)
        return S_OK;
    if (vt == VT_NULL) {
        if (in.vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        out->vt = VT_NULL;
        return S_OK;
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN)
        return ToInterface(in, vt, out);
    if (vt == VT_ERROR || in.vt == VT_ERROR || in.vt == VT_NULL || in.vt == VT_DISPATCH ||
        in.vt == VT_UNKNOWN)
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_BSTR) {
        std::string text;
        const HRESULT hr = TextOf(in, &text);
        if (FAILED(hr))
            return hr;
        out->bstrVal = ztr::BstrFromUtf8(text);
        if (!out->bstrVal)
            return E_OUTOFMEMORY;
        out->vt = VT_BSTR;
        return S_OK;
    }
    Number n{};
    if (in.vt == VT_BSTR) {
        const std::string text = ztr::Utf8FromBstr(in.bstrVal);
        if (vt == VT_BOOL) {
            const std::string_view word = Trim(text);
            if (EqualsIgnoringCase(word, "true") || EqualsIgnoringCase(word, "false")) {
                out->vt = VT_BOOL;
                out->boolVal = EqualsIgnoringCase(word, "true") ? VARIANT_TRUE : VARIANT_FALSE;
                return S_OK;
            }
        }
        const HRESULT hr = ParseNumber(text, &n);
        if (FAILED(hr))
            return hr;
    } else if (!NumberOf(in, &n)) {
        return DISP_E_TYPEMISMATCH;
    }
    return StoreNumber(n, vt, out);
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANT* pvargDest, const VARIANT* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt) {
    if (!pvargDest || !pvarSrc)
        return E_INVALIDARG;
    if ((vt & VT_BYREF) || !ztr::detail::IsValidVariantType(vt))
        return DISP_E_BADVARTYPE;
    VARIANT in;
    HRESULT hr = ztr::VariantDereference(*pvarSrc, &in);
    if (FAILED(hr))
        return hr;
    // The result is built apart and only then replaces the destination, which may be the source.
    VARIANT out{};
    hr = Convert(in, vt, &out);
    if (FAILED(hr)) {
        VariantClear(&out);
        return hr;
    }
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&out);
        return hr;
    }
    *pvargDest = out;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt) {
    return VariantChangeTypeEx(pvargDest, pvarSrc, 0, wFlags, vt);
}
