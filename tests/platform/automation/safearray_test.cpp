#include "platform/safearray.h"

#include <gtest/gtest.h>

#include <string>

#include "counted_object.h"

namespace {

using automation_test::CountedObject;

TEST(SafeArray, CreatesElementsOfTheKindsSize) {
    const struct {
        VARTYPE vt;
        ULONG size;
        USHORT features;
    } cases[] = {
        {VT_UI1, 1, 0},
        {VT_I2, 2, 0},
        {VT_BOOL, 2, 0},
        {VT_I4, 4, 0},
        {VT_R4, 4, 0},
        {VT_R8, 8, 0},
        {VT_CY, 8, 0},
        {VT_I8, 8, 0},
        {VT_BSTR, 8, FADF_BSTR},
        {VT_UNKNOWN, 8, FADF_UNKNOWN},
        {VT_DISPATCH, 8, FADF_DISPATCH},
        {VT_VARIANT, 24, FADF_VARIANT},
    };
    for (const auto& c : cases) {
        SAFEARRAY* psa = SafeArrayCreateVector(c.vt, 0, 3);
        ASSERT_NE(psa, nullptr) << c.vt;
        EXPECT_EQ(psa->cbElements, c.size) << c.vt;
        EXPECT_EQ(psa->fFeatures, c.features) << c.vt;
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    }
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_BYREF | VT_I4, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, nullptr), nullptr);
    const SAFEARRAYBOUND huge[2] = {{0x80000000u, 0}, {0x80000000u, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
}

TEST(SafeArray, ReportsBoundsAndRejectsIndicesOutsideThem) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 5, 3);
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    LONG lower = 0, upper = 0;
    ASSERT_EQ(SafeArrayGetLBound(psa, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(psa, 1, &upper), S_OK);
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 7);
    EXPECT_EQ(SafeArrayGetLBound(psa, 0, &lower), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(psa, 2, &upper), DISP_E_BADINDEX);
    LONG value = 42;
    for (LONG index : {4, 8}) {
        EXPECT_EQ(SafeArrayPutElement(psa, &index, &value), DISP_E_BADINDEX) << index;
        EXPECT_EQ(SafeArrayGetElement(psa, &index, &value), DISP_E_BADINDEX) << index;
    }
    LONG index = 7;
    ASSERT_EQ(SafeArrayPutElement(psa, &index, &value), S_OK);
    LONG read = 0;
    ASSERT_EQ(SafeArrayGetElement(psa, &index, &read), S_OK);
    EXPECT_EQ(read, 42);
    SafeArrayDestroy(psa);

    SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 1, 0);
    ASSERT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
    EXPECT_EQ(upper, 0);
    SafeArrayDestroy(empty);
}

TEST(SafeArray, AddressesDimensionsInCreationOrderWithTheFirstFastest) {
    const SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 1}};  // rows 0..1, columns 1..3
    SAFEARRAY* psa = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(psa, nullptr);
    // Stored in reverse, as Windows' descriptor does.
    EXPECT_EQ(psa->rgsabound[0].cElements, 3u);
    LONG lower = 0;
    ASSERT_EQ(SafeArrayGetLBound(psa, 2, &lower), S_OK);
    EXPECT_EQ(lower, 1);
    for (LONG row = 0; row < 2; ++row) {
        for (LONG col = 1; col <= 3; ++col) {
            LONG at[2] = {row, col};
            LONG value = row * 10 + col;
            ASSERT_EQ(SafeArrayPutElement(psa, at, &value), S_OK);
        }
    }
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    const auto* cells = static_cast<const LONG*>(data);
    EXPECT_EQ(cells[0], 1);   // (0, 1)
    EXPECT_EQ(cells[1], 11);  // (1, 1)
    EXPECT_EQ(cells[2], 2);   // (0, 2)
    EXPECT_EQ(cells[5], 13);  // (1, 3)
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, OwnsCopiesOfStrings) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 3);
    BSTR text = SysAllocString(u"first");
    LONG i = 0;
    ASSERT_EQ(SafeArrayPutElement(psa, &i, text), S_OK);
    SysFreeString(text);  // the array holds its own copy
    BSTR replacement = SysAllocString(u"second");
    ASSERT_EQ(SafeArrayPutElement(psa, &i, replacement), S_OK);  // frees "first"
    SysFreeString(replacement);
    i = 1;
    ASSERT_EQ(SafeArrayPutElement(psa, &i, nullptr), S_OK);

    BSTR read = nullptr;
    i = 0;
    ASSERT_EQ(SafeArrayGetElement(psa, &i, &read), S_OK);
    EXPECT_EQ(std::u16string(read), u"second");
    SysFreeString(read);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    ASSERT_EQ(SafeArrayDestroy(psa), S_OK);  // frees the stored strings
    ASSERT_EQ(SafeArrayGetElement(copy, &i, &read), S_OK);
    EXPECT_EQ(std::u16string(read), u"second");
    SysFreeString(read);
    SafeArrayDestroy(copy);

    ASSERT_EQ(SafeArrayCopy(nullptr, &copy), S_OK);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, VariantAndInterfaceElementsAreReleasedByDestroy) {
    CountedObject object;
    SAFEARRAY* interfaces = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
    LONG i = 0;
    ASSERT_EQ(SafeArrayPutElement(interfaces, &i, static_cast<IDispatch*>(&object)), S_OK);
    i = 1;
    ASSERT_EQ(SafeArrayPutElement(interfaces, &i, static_cast<IDispatch*>(&object)), S_OK);
    EXPECT_EQ(object.refs, 3u);
    ASSERT_EQ(SafeArrayPutElement(interfaces, &i, nullptr), S_OK);  // releases the old element
    EXPECT_EQ(object.refs, 2u);

    IDispatch* read = nullptr;
    i = 0;
    ASSERT_EQ(SafeArrayGetElement(interfaces, &i, &read), S_OK);
    EXPECT_EQ(read, &object);
    EXPECT_EQ(object.refs, 3u);
    read->Release();

    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"text");
    ASSERT_EQ(SafeArrayPutElement(variants, &i, &v), S_OK);
    VariantClear(&v);
    v.vt = VT_ARRAY | VT_DISPATCH;
    v.parray = interfaces;
    i = 1;
    ASSERT_EQ(SafeArrayPutElement(variants, &i, &v), S_OK);  // a deep copy of the array
    EXPECT_EQ(object.refs, 3u);
    ASSERT_EQ(SafeArrayDestroy(interfaces), S_OK);
    EXPECT_EQ(object.refs, 2u);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(variants, &copy), S_OK);
    EXPECT_EQ(object.refs, 3u);
    ASSERT_EQ(SafeArrayDestroy(variants), S_OK);
    ASSERT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(object.refs, 1u);
}

}  // namespace
