#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "counted_object.h"
#include "platform/dispatch.h"
#include "platform/variant.h"

namespace {

using automation_test::CountedObject;

// Owns the variant it builds, so that every case frees what it made.
struct Value {
    VARIANT v{};
    Value() = default;
    Value(const Value&) = delete;
    ~Value() { VariantClear(&v); }
};

template <class Set>
VARIANT Make(VARTYPE vt, Set set) {
    VARIANT v{};
    v.vt = vt;
    set(v);
    return v;
}
VARIANT I4(LONG x) {
    return Make(VT_I4, [&](VARIANT& v) { v.lVal = x; });
}
VARIANT I8(LONGLONG x) {
    return Make(VT_I8, [&](VARIANT& v) { v.llVal = x; });
}
VARIANT UI8(ULONGLONG x) {
    return Make(VT_UI8, [&](VARIANT& v) { v.ullVal = x; });
}
VARIANT R8(double x) {
    return Make(VT_R8, [&](VARIANT& v) { v.dblVal = x; });
}
VARIANT R4(float x) {
    return Make(VT_R4, [&](VARIANT& v) { v.fltVal = x; });
}
VARIANT Bool(bool x) {
    return Make(VT_BOOL, [&](VARIANT& v) { v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; });
}
VARIANT Cy(LONGLONG scaled) {
    return Make(VT_CY, [&](VARIANT& v) { v.cyVal.int64 = scaled; });
}
VARIANT Str(const char* utf8) {
    return Make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = ztr::BstrFromUtf8(utf8); });
}
VARIANT Of(VARTYPE vt) {
    return Make(vt, [](VARIANT&) {});
}

// A result in one comparable line: "I4:12", "BSTR:1.5", ...
std::string Describe(const VARIANT& v) {
    switch (v.vt) {
        case VT_EMPTY:
            return "EMPTY";
        case VT_NULL:
            return "NULL";
        case VT_I1:
            return "I1:" + std::to_string(static_cast<signed char>(v.cVal));
        case VT_UI1:
            return "UI1:" + std::to_string(v.bVal);
        case VT_I2:
            return "I2:" + std::to_string(v.iVal);
        case VT_UI2:
            return "UI2:" + std::to_string(v.uiVal);
        case VT_I4:
            return "I4:" + std::to_string(v.lVal);
        case VT_UI4:
            return "UI4:" + std::to_string(v.ulVal);
        case VT_I8:
            return "I8:" + std::to_string(v.llVal);
        case VT_UI8:
            return "UI8:" + std::to_string(v.ullVal);
        case VT_R4:
            return "R4:" + std::to_string(v.fltVal);
        case VT_R8:
            return "R8:" + std::to_string(v.dblVal);
        case VT_CY:
            return "CY:" + std::to_string(v.cyVal.int64);
        case VT_BOOL:
            return "BOOL:" + std::to_string(v.boolVal);
        case VT_BSTR:
            return "BSTR:" + ztr::Utf8FromBstr(v.bstrVal);
        default:
            return "vt " + std::to_string(v.vt);
    }
}

struct Case {
    VARIANT source;
    VARTYPE to;
    HRESULT hr;
    std::string result;  // when hr is S_OK
};

void RunCases(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        Value source;
        source.v = c.source;
        Value out;
        const HRESULT hr = VariantChangeType(&out.v, &source.v, 0, c.to);
        const std::string label = Describe(source.v) + " -> vt " + std::to_string(c.to);
        EXPECT_EQ(hr, c.hr) << label;
        if (SUCCEEDED(hr) && SUCCEEDED(c.hr))
            EXPECT_EQ(Describe(out.v), c.result) << label;
        else
            EXPECT_EQ(out.v.vt, VT_EMPTY) << label;  // a failure leaves the destination alone
    }
}

TEST(VariantChangeType, ConvertsAmongNumbers) {
    const Case cases[] = {
        {I4(12), VT_R8, S_OK, "R8:12.000000"},
        {I4(255), VT_UI1, S_OK, "UI1:255"},
        {I4(300), VT_UI1, DISP_E_OVERFLOW, ""},
        {I4(-1), VT_UI4, DISP_E_OVERFLOW, ""},
        {I4(-32768), VT_I2, S_OK, "I2:-32768"},
        {I4(-32769), VT_I2, DISP_E_OVERFLOW, ""},
        {I8(1LL << 40), VT_I4, DISP_E_OVERFLOW, ""},
        {UI8(std::numeric_limits<ULONGLONG>::max()), VT_I8, DISP_E_OVERFLOW, ""},
        {UI8(std::numeric_limits<ULONGLONG>::max()), VT_UI8, S_OK, "UI8:18446744073709551615"},
        // Fractions round half to even.
        {R8(2.5), VT_I4, S_OK, "I4:2"},
        {R8(3.5), VT_I4, S_OK, "I4:4"},
        {R8(-2.5), VT_I4, S_OK, "I4:-2"},
        {R8(2.51), VT_I4, S_OK, "I4:3"},
        {R8(-0.4), VT_UI1, S_OK, "UI1:0"},
        {R8(2147483647.4), VT_I4, S_OK, "I4:2147483647"},
        {R8(2147483647.5), VT_I4, DISP_E_OVERFLOW, ""},
        {R8(-2147483648.0), VT_I4, S_OK, "I4:-2147483648"},
        {R8(9223372036854775808.0), VT_I8, DISP_E_OVERFLOW, ""},
        {R8(std::nan("")), VT_I4, DISP_E_OVERFLOW, ""},
        {R8(1e39), VT_R4, DISP_E_OVERFLOW, ""},
        {R8(0.5), VT_R4, S_OK, "R4:0.500000"},
        {R4(1.5f), VT_I2, S_OK, "I2:2"},
        // Currency is scaled by 10000.
        {R8(1.5), VT_CY, S_OK, "CY:15000"},
        {R8(0.00005), VT_CY, S_OK, "CY:0"},
        {I4(-3), VT_CY, S_OK, "CY:-30000"},
        {I8(std::numeric_limits<LONGLONG>::max()), VT_CY, DISP_E_OVERFLOW, ""},
        {Cy(25000), VT_I4, S_OK, "I4:2"},
        {Cy(35000), VT_I4, S_OK, "I4:4"},
        {Cy(-15001), VT_I4, S_OK, "I4:-2"},
        {Cy(12345), VT_R8, S_OK, "R8:1.234500"},
    };
    RunCases(cases, std::size(cases));
}

TEST(VariantChangeType, ConvertsBooleans) {
    const Case cases[] = {
        {Bool(true), VT_I4, S_OK, "I4:-1"},         {Bool(false), VT_R8, S_OK, "R8:0.000000"},
        {Bool(true), VT_UI1, DISP_E_OVERFLOW, ""},  {I4(5), VT_BOOL, S_OK, "BOOL:-1"},
        {I4(0), VT_BOOL, S_OK, "BOOL:0"},           {R8(0.25), VT_BOOL, S_OK, "BOOL:-1"},
        {Cy(0), VT_BOOL, S_OK, "BOOL:0"},           {Bool(true), VT_BSTR, S_OK, "BSTR:True"},
        {Bool(false), VT_BSTR, S_OK, "BSTR:False"}, {Str(" true "), VT_BOOL, S_OK, "BOOL:-1"},
        {Str("FALSE"), VT_BOOL, S_OK, "BOOL:0"},    {Str("0"), VT_BOOL, S_OK, "BOOL:0"},
        {Str("2.5"), VT_BOOL, S_OK, "BOOL:-1"},     {Str("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, ""},
    };
    RunCases(cases, std::size(cases));
}

TEST(VariantChangeType, FormatsNumbersAsText) {
    const Case cases[] = {
        {I4(-42), VT_BSTR, S_OK, "BSTR:-42"},
        {UI8(18446744073709551615ULL), VT_BSTR, S_OK, "BSTR:18446744073709551615"},
        {R8(0.1), VT_BSTR, S_OK, "BSTR:0.1"},
        {R8(1.0 / 3.0), VT_BSTR, S_OK, "BSTR:0.333333333333333"},
        {R8(123456789012345.0), VT_BSTR, S_OK, "BSTR:123456789012345"},
        {R8(1e15), VT_BSTR, S_OK, "BSTR:1E+15"},
        {R8(1e20), VT_BSTR, S_OK, "BSTR:1E+20"},
        {R8(-1.5e-7), VT_BSTR, S_OK, "BSTR:-1.5E-07"},
        {R8(100.0), VT_BSTR, S_OK, "BSTR:100"},
        {R4(0.1f), VT_BSTR, S_OK, "BSTR:0.1"},
        {R4(16777216.0f), VT_BSTR, S_OK, "BSTR:1.677722E+07"},
        {Cy(15000), VT_BSTR, S_OK, "BSTR:1.5"},
        {Cy(10000), VT_BSTR, S_OK, "BSTR:1"},
        {Cy(-5), VT_BSTR, S_OK, "BSTR:-0.0005"},
        {Cy(std::numeric_limits<LONGLONG>::min()), VT_BSTR, S_OK, "BSTR:-922337203685477.5808"},
    };
    RunCases(cases, std::size(cases));
}

TEST(VariantChangeType, ParsesText) {
    const Case cases[] = {
        {Str("12"), VT_I4, S_OK, "I4:12"},
        {Str(" -7\t"), VT_I2, S_OK, "I2:-7"},
        {Str("+3"), VT_I4, S_OK, "I4:3"},
        {Str("1e3"), VT_I4, S_OK, "I4:1000"},
        {Str("1.5"), VT_I4, S_OK, "I4:2"},
        {Str("2.5"), VT_I4, S_OK, "I4:2"},
        {Str(".5"), VT_R8, S_OK, "R8:0.500000"},
        {Str("5."), VT_R8, S_OK, "R8:5.000000"},
        {Str("1.23456"), VT_CY, S_OK, "CY:12346"},
        {Str("18446744073709551615"), VT_UI8, S_OK, "UI8:18446744073709551615"},
        {Str("-9223372036854775808"), VT_I8, S_OK, "I8:-9223372036854775808"},
        {Str("99999999999999999999"), VT_R8, S_OK, "R8:100000000000000000000.000000"},
        {Str("1e-400"), VT_R8, S_OK, "R8:0.000000"},
        {Str("70000"), VT_I2, DISP_E_OVERFLOW, ""},
        {Str("-1"), VT_UI4, DISP_E_OVERFLOW, ""},
        {Str("1e400"), VT_R8, DISP_E_OVERFLOW, ""},
        {Str("99999999999999999999"), VT_I8, DISP_E_OVERFLOW, ""},
        {Str(""), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {Str("  "), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Str("12abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {Str("0x10"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {Str("1,5"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Str("inf"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Str("1e"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Str("."), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Str("- 1"), VT_I4, DISP_E_TYPEMISMATCH, ""},
    };
    RunCases(cases, std::size(cases));
}

TEST(VariantChangeType, TreatsEmptyNullErrorAndBadTypes) {
    const Case cases[] = {
        {Of(VT_EMPTY), VT_I4, S_OK, "I4:0"},
        {Of(VT_EMPTY), VT_BSTR, S_OK, "BSTR:"},
        {Of(VT_EMPTY), VT_BOOL, S_OK, "BOOL:0"},
        {Of(VT_EMPTY), VT_NULL, S_OK, "NULL"},
        {I4(4), VT_EMPTY, S_OK, "EMPTY"},
        {Of(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {Of(VT_NULL), VT_BSTR, DISP_E_TYPEMISMATCH, ""},
        {I4(4), VT_NULL, DISP_E_TYPEMISMATCH, ""},
        {Make(VT_ERROR, [](VARIANT& v) { v.scode = E_FAIL; }), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {I4(4), VT_ERROR, DISP_E_TYPEMISMATCH, ""},
        {I4(4), VT_DISPATCH, DISP_E_TYPEMISMATCH, ""},
        {I4(4), 7, DISP_E_BADVARTYPE, ""},
        {I4(4), VT_BYREF | VT_I4, DISP_E_BADVARTYPE, ""},
        {I4(4), VT_VARIANT, DISP_E_BADVARTYPE, ""},
        {I4(4), VT_ARRAY | VT_I4, DISP_E_TYPEMISMATCH, ""},
    };
    RunCases(cases, std::size(cases));
}

TEST(VariantChangeType, FollowsReferences) {
    LONG number = 7;
    VARIANT ref;
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &number;
    Value out;
    ASSERT_EQ(VariantChangeType(&out.v, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(out.v), "BSTR:7");

    Value inner;
    inner.v = Str("9");
    VARIANT outer;
    outer.vt = VT_BYREF | VT_VARIANT;
    outer.pvarVal = &inner.v;
    ASSERT_EQ(VariantChangeType(&out.v, &outer, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(out.v), "I4:9");
}

TEST(VariantChangeType, ConvertsInPlaceAndKeepsTheSourceOnFailure) {
    Value v;
    v.v = Str("41");
    ASSERT_EQ(VariantChangeType(&v.v, &v.v, 0, VT_I4), S_OK);  // the string is freed
    EXPECT_EQ(Describe(v.v), "I4:41");

    Value text;
    text.v = Str("not a number");
    EXPECT_EQ(VariantChangeType(&text.v, &text.v, 0, VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Describe(text.v), "BSTR:not a number");

    Value same;
    same.v = Str("kept");
    ASSERT_EQ(VariantChangeType(&same.v, &same.v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(same.v), "BSTR:kept");
}

TEST(VariantChangeType, ConvertsInterfacesThroughQueryInterface) {
    CountedObject object;
    VARIANT dispatch;
    dispatch.vt = VT_DISPATCH;
    dispatch.pdispVal = &object;
    Value out;
    ASSERT_EQ(VariantChangeType(&out.v, &dispatch, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(out.v.punkVal, static_cast<IUnknown*>(&object));
    EXPECT_EQ(object.refs, 2u);
    VariantClear(&out.v);
    EXPECT_EQ(object.refs, 1u);

    object.answersDispatch = false;
    VARIANT unknown;
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &object;
    EXPECT_EQ(VariantChangeType(&out.v, &unknown, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(object.refs, 1u);
    EXPECT_EQ(VariantChangeType(&out.v, &dispatch, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}

TEST(VariantChangeType, IgnoresTheProcessLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    Value text;
    Value number;
    VARIANT half = R8(1.5);
    const HRESULT formatted = VariantChangeTypeEx(&text.v, &half, 0x0407, 0, VT_BSTR);
    Value source;
    source.v = Str("2.25");
    const HRESULT parsed = VariantChangeType(&number.v, &source.v, 0, VT_R8);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(formatted, S_OK);
    EXPECT_EQ(Describe(text.v), "BSTR:1.5");
    ASSERT_EQ(parsed, S_OK);
    EXPECT_EQ(number.v.dblVal, 2.25);
}

}  // namespace
