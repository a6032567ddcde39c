// The scalar: its records, its casts with their exact texts, copying, the dispatch twin and what
// it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "math_test_support.h"

namespace {

using namespace mathtest;

double DoubleOf(IDTScalar* scalar) {
    double value = 0;
    EXPECT_EQ(scalar->GetDoubleValue(&value), S_OK);
    return value;
}

int IntOf(IDTScalar* scalar) {
    int value = 0;
    EXPECT_EQ(scalar->GetIntValue(&value), S_OK);
    return value;
}

LONG ValidOf(IDTScalar* scalar) {
    LONG valid = -1;
    EXPECT_EQ(scalar->GetValidFlag(&valid), S_OK);
    return valid;
}

TEST(Scalar, LifecycleAndRecords) {
    Ptr<IDTScalar> scalar = Create<IDTScalar>(CLSID_DTScalar, IID_IDTScalar);
    EXPECT_EQ(InfoOf(scalar.get()), "Uninitialized");
    EXPECT_EQ(ValidOf(scalar.get()), FALSE);

    // NULL init data: an integer scalar, valid, 0.
    ASSERT_EQ(scalar->Init(nullptr), S_OK);
    EXPECT_EQ(InfoOf(scalar.get()), "Integer Scalar");
    EXPECT_EQ(ValidOf(scalar.get()), TRUE);
    EXPECT_EQ(InitDataOf(scalar.get()), Record({0}));
    EXPECT_EQ(SerializedForm(scalar.get()), Bytes(8, 0));

    ASSERT_EQ(scalar->SetIntValue(-2), S_OK);
    EXPECT_EQ(SerializedForm(scalar.get()), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    // Done changes the text only.
    ASSERT_EQ(scalar->Done(), S_OK);
    EXPECT_EQ(InfoOf(scalar.get()), "Uninitialized");
    EXPECT_EQ(IntOf(scalar.get()), -2);
    EXPECT_EQ(ValidOf(scalar.get()), TRUE);

    Ptr<IDTScalar> real = MakeScalar(true);
    EXPECT_EQ(InfoOf(real.get()), "Real Scalar");
    EXPECT_EQ(InitDataOf(real.get()), Record({1}));
    ASSERT_EQ(real->SetDoubleValue(-2.75), S_OK);
    EXPECT_EQ(SerializedForm(real.get()), (Bytes{0, 0, 0, 0, 0, 0, 0x06, 0xC0}));
    LONG isFloat = 0;
    EXPECT_EQ(real->GetFloatFlag(&isFloat), S_OK);
    EXPECT_EQ(isFloat, 1);
}

TEST(Scalar, TypedGettersHandOutTheBitsUnconverted) {
    Ptr<IDTScalar> integer = MakeScalar(false);
    integer->SetIntValue(7);
    // The double made of the bytes 07 00 00 00 00 00 00 00, not 7.0.
    EXPECT_NE(DoubleOf(integer.get()), 7.0);
    EXPECT_EQ(IntOf(integer.get()), 7);
}

struct ConvertToCase {
    bool real;
    double value;  // set as an int for an integer scalar
    LONG integer;
    double dbl;
    const char* text;
};

TEST(Scalar, ConvertToGivesEachCastWithItsText) {
    const ConvertToCase cases[] = {
        {false, 7, 7, 7.0, "7"},
        {false, -123456, -123456, -123456.0, "-123456"},
        {true, -2.75, -2, -2.75, "-2.750000"},
        {true, 0.1, 0, 0.1, "0.100000"},
        {true, 3.9999999, 3, 3.9999999, "4.000000"},
        {true, -0.0000004, 0, -0.0000004, "-0.000000"},
        {true, 1e20, INT_MAX, 1e20, "100000000000000000000.000000"},
        {true, -1e20, INT_MIN, -1e20, "-100000000000000000000.000000"},
    };
    for (const ConvertToCase& c : cases) {
        SCOPED_TRACE(c.value);
        Ptr<IDTScalar> scalar = MakeScalar(c.real);
        if (c.real)
            scalar->SetDoubleValue(c.value);
        else
            scalar->SetIntValue(static_cast<int>(c.value));
        // The validity flag is not consulted.
        scalar->SetValidFlag(FALSE);

        ZTR_PARAM_VALUE value{};
        ASSERT_EQ(scalar->ConvertTo(ZTRP_INTEGER_CAST, &value), S_OK);
        EXPECT_EQ(value.castType, ZTRP_INTEGER_CAST);
        EXPECT_EQ(value.value.i, c.integer);
        ASSERT_EQ(scalar->ConvertTo(ZTRP_DOUBLE_CAST, &value), S_OK);
        EXPECT_EQ(value.castType, ZTRP_DOUBLE_CAST);
        EXPECT_EQ(value.value.d, c.dbl);
        ASSERT_EQ(scalar->ConvertTo(ZTRP_STRING_CAST, &value), S_OK);
        EXPECT_EQ(value.castType, ZTRP_STRING_CAST);
        EXPECT_STREQ(value.value.pch, c.text);
    }
}

TEST(Scalar, ConvertToAnswersSupportWithoutAValue) {
    Ptr<IDTScalar> scalar = MakeScalar(true);
    for (ZTR_PARAM_CAST cast : {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST})
        EXPECT_EQ(scalar->ConvertTo(cast, nullptr), S_OK) << cast;
    EXPECT_EQ(scalar->ConvertTo(ZTRP_NO_CAST, nullptr), E_FAIL);
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_DOUBLE_CAST;
    value.value.d = 5;
    EXPECT_EQ(scalar->ConvertTo(ZTRP_NO_CAST, &value), E_FAIL);
    EXPECT_EQ(scalar->ConvertTo(static_cast<ZTR_PARAM_CAST>(17), &value), E_FAIL);
    EXPECT_EQ(value.castType, ZTRP_DOUBLE_CAST);
    EXPECT_EQ(value.value.d, 5.0);
}

// The text of a string conversion lives in the object until the next one.
TEST(Scalar, ConvertedTextIsTheObjectsOwn) {
    Ptr<IDTScalar> scalar = MakeScalar(false);
    scalar->SetIntValue(42);
    ZTR_PARAM_VALUE first{};
    ASSERT_EQ(scalar->ConvertTo(ZTRP_STRING_CAST, &first), S_OK);
    scalar->SetIntValue(1);
    EXPECT_STREQ(first.value.pch, "42");
    ZTR_PARAM_VALUE second{};
    ASSERT_EQ(scalar->ConvertTo(ZTRP_STRING_CAST, &second), S_OK);
    EXPECT_EQ(first.value.pch, second.value.pch);
    EXPECT_STREQ(second.value.pch, "1");
}

struct ConvertFromCase {
    ZTR_PARAM_CAST cast;
    int i;
    double d;
    const char* text;
    int asInteger;
    double asReal;
};

TEST(Scalar, ConvertFromReadsEachCastForTheScalarsKind) {
    const ConvertFromCase cases[] = {
        {ZTRP_STRING_CAST, 0, 0, "3.9", 3, 3.9},
        {ZTRP_STRING_CAST, 0, 0, "  -12.5abc", -12, -12.5},
        {ZTRP_STRING_CAST, 0, 0, "+8", 8, 8.0},
        {ZTRP_STRING_CAST, 0, 0, "1e3", 1, 1000.0},
        {ZTRP_STRING_CAST, 0, 0, "abc", 0, 0.0},
        {ZTRP_STRING_CAST, 0, 0, "", 0, 0.0},
        {ZTRP_STRING_CAST, 0, 0, nullptr, 0, 0.0},
        {ZTRP_STRING_CAST, 0, 0, "99999999999", INT_MAX, 99999999999.0},
        {ZTRP_STRING_CAST, 0, 0, "-99999999999", INT_MIN, -99999999999.0},
        {ZTRP_STRING_CAST, 0, 0, "-2147483648", INT_MIN, -2147483648.0},
        {ZTRP_INTEGER_CAST, -5, 0, nullptr, -5, -5.0},
        {ZTRP_DOUBLE_CAST, 0, 2.9, nullptr, 2, 2.9},
        {ZTRP_DOUBLE_CAST, 0, -2.9, nullptr, -2, -2.9},
        {ZTRP_DOUBLE_CAST, 0, 3e9, nullptr, INT_MAX, 3e9},
        {ZTRP_DOUBLE_CAST, 0, -3e9, nullptr, INT_MIN, -3e9},
    };
    for (const ConvertFromCase& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : std::to_string(c.cast));
        for (bool real : {false, true}) {
            Ptr<IDTScalar> scalar = MakeScalar(real);
            scalar->SetValidFlag(FALSE);
            std::string text = c.text != nullptr ? c.text : "";
            ZTR_PARAM_VALUE value{};
            value.castType = c.cast;
            if (c.cast == ZTRP_STRING_CAST)
                value.value.pch = c.text != nullptr ? text.data() : nullptr;
            else if (c.cast == ZTRP_INTEGER_CAST)
                value.value.i = c.i;
            else
                value.value.d = c.d;
            ASSERT_EQ(scalar->ConvertFrom(&value), S_OK);
            EXPECT_EQ(ValidOf(scalar.get()), TRUE);
            if (real)
                EXPECT_EQ(DoubleOf(scalar.get()), c.asReal);
            else
                EXPECT_EQ(IntOf(scalar.get()), c.asInteger);
        }
    }
}

TEST(Scalar, ConvertFromRefusesOtherCasts) {
    Ptr<IDTScalar> scalar = MakeScalar(true);
    scalar->SetDoubleValue(1.5);
    scalar->SetValidFlag(FALSE);
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_NO_CAST;
    value.value.d = 9;
    EXPECT_EQ(scalar->ConvertFrom(&value), E_FAIL);
    EXPECT_EQ(scalar->ConvertFrom(nullptr), E_POINTER);
    EXPECT_EQ(DoubleOf(scalar.get()), 1.5);
    EXPECT_EQ(ValidOf(scalar.get()), FALSE);
}

TEST(Scalar, CopyFromTakesValidityAndValueBytes) {
    Ptr<IDTScalar> source = MakeScalar(true);
    source->SetDoubleValue(6.25);
    source->SetValidFlag(FALSE);
    Ptr<IDTScalar> target = MakeScalar(true);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(DoubleOf(target.get()), 6.25);
    EXPECT_EQ(ValidOf(target.get()), FALSE);

    // Another datatype is refused and changes nothing.
    Ptr<IDTMatrix> matrix = MakeMatrix(true, 1, 1);
    EXPECT_EQ(target->CopyFrom(matrix.get()), E_FAIL);
    Ptr<IDTMatrixEntry> entry = MakeEntry(true);
    EXPECT_EQ(target->CopyFrom(entry.get()), E_FAIL);
    EXPECT_EQ(target->CopyFrom(nullptr), E_POINTER);
    EXPECT_EQ(DoubleOf(target.get()), 6.25);
    EXPECT_EQ(ValidOf(target.get()), FALSE);
}

TEST(Scalar, UnserializeTakesExactlyEightBytesAndLeavesValidity) {
    Ptr<IDTScalar> scalar = MakeScalar(false);
    scalar->SetIntValue(11);
    scalar->SetValidFlag(FALSE);
    Bytes stream{0x2A, 0, 0, 0, 0, 0, 0, 0, 0x99};
    for (DWORD size : {0u, 4u, 7u, 9u}) {
        EXPECT_EQ(scalar->Unserialize(size, stream.data()), E_FAIL) << size;
        EXPECT_EQ(IntOf(scalar.get()), 11);
    }
    ASSERT_EQ(scalar->Unserialize(8, stream.data()), S_OK);
    EXPECT_EQ(IntOf(scalar.get()), 42);
    EXPECT_EQ(ValidOf(scalar.get()), FALSE);
}

TEST(Scalar, SizedInitRefusesAShortOrLongRecord) {
    Ptr<IDTScalar> scalar = MakeScalar(true);
    scalar->SetDoubleValue(2.5);
    for (const Bytes& wrong : {Bytes{1, 0, 0}, Bytes{1, 0, 0, 0, 0}}) {
        EXPECT_EQ(InitSized(scalar.get(), wrong), E_FAIL);
        EXPECT_EQ(InfoOf(scalar.get()), "Real Scalar");
        EXPECT_EQ(DoubleOf(scalar.get()), 2.5);
    }
    EXPECT_EQ(InitSized(scalar.get(), Record({0})), S_OK);
    EXPECT_EQ(InfoOf(scalar.get()), "Integer Scalar");
}

TEST(Scalar, NullResultPointersAreRefused) {
    Ptr<IDTScalar> scalar = MakeScalar(false);
    EXPECT_EQ(scalar->GetIntValue(nullptr), E_POINTER);
    EXPECT_EQ(scalar->GetDoubleValue(nullptr), E_POINTER);
    EXPECT_EQ(scalar->GetValidFlag(nullptr), E_POINTER);
    EXPECT_EQ(scalar->GetFloatFlag(nullptr), E_POINTER);
    EXPECT_EQ(scalar->Serialize(nullptr), E_POINTER);
}

TEST(Scalar, DispatchTwin) {
    Ptr<IDTScalar> integer = MakeScalar(false);
    integer->SetIntValue(-9);
    VARIANT result;
    ASSERT_EQ(GetProperty(integer.get(), "value", {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, -9.0);
    integer->SetValidFlag(FALSE);
    ASSERT_EQ(GetProperty(integer.get(), "Valid", {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, FALSE);
    ASSERT_EQ(GetProperty(integer.get(), "InfoStr", {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(ztr::Utf8FromBstr(result.bstrVal), "Integer Scalar");
    VariantClear(&result);

    Ptr<IDTScalarDisp> twin = Query<IDTScalarDisp>(integer.get(), IID_IDTScalarDisp);
    EXPECT_EQ(twin->get_value(nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Valid(nullptr), E_POINTER);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The "value" property, asked for with an interface id.
    constexpr DISPID kValueId = 3;
    EXPECT_EQ(twin->Invoke(kValueId, IID_IDTScalar, 0, DISPATCH_PROPERTYGET, &none, &result,
                           nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST(Scalar, CopyToMakesAnEqualScalar) {
    Ptr<IDTScalar> real = MakeScalar(true);
    real->SetDoubleValue(0.5);
    Ptr<IDTScalarDisp> twin = Query<IDTScalarDisp>(real.get(), IID_IDTScalarDisp);
    Ptr<IZontaraDatatypeDisp> copyTwin;
    ASSERT_EQ(twin->CopyTo(static_cast<IZontaraDatatypeDisp**>(copyTwin.out())), S_OK);
    Ptr<IDTScalar> copy = Query<IDTScalar>(copyTwin.get(), IID_IDTScalar);
    EXPECT_EQ(InfoOf(copy.get()), "Real Scalar");
    EXPECT_EQ(DoubleOf(copy.get()), 0.5);
}

}  // namespace
