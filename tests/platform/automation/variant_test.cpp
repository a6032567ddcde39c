#include "platform/variant.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "counted_object.h"
#include "platform/safearray.h"

namespace {

using automation_test::CountedObject;

VARIANT Text(const char16_t* s) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
    return v;
}

TEST(Variant, HasTheWindowsLayoutOn64Bit) {
    static_assert(sizeof(VARIANT) == 24);
    static_assert(alignof(VARIANT) == 8);
    static_assert(offsetof(VARIANT, vt) == 0);
    static_assert(offsetof(VARIANT, wReserved3) == 6);
    static_assert(offsetof(VARIANT, lVal) == 8);
    static_assert(offsetof(VARIANT, bstrVal) == 8);
    static_assert(offsetof(VARIANT, dblVal) == 8);
    static_assert(sizeof(VARIANT_BOOL) == 2 && VARIANT_TRUE == -1);
    static_assert(sizeof(CY) == 8);
}

TEST(Variant, CopyDuplicatesStringsAndClearFreesThem) {
    VARIANT source = Text(u"payload");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    ASSERT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    ASSERT_EQ(VariantClear(&source), S_OK);
    EXPECT_EQ(source.vt, VT_EMPTY);
    // The copy outlives the source (ASan would flag a shared buffer).
    EXPECT_EQ(std::u16string(copy.bstrVal), u"payload");

    // Copying over a variant that holds a string frees that string first.
    VARIANT other = Text(u"other");
    ASSERT_EQ(VariantCopy(&copy, &other), S_OK);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"other");
    // Copying onto itself changes nothing.
    ASSERT_EQ(VariantCopy(&copy, &copy), S_OK);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"other");
    VariantClear(&copy);
    VariantClear(&other);
}

TEST(Variant, CopyKeepsByteLengthOfStrings) {
    VARIANT source;
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocStringByteLen("x\0y", 3);
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(SysStringByteLen(copy.bstrVal), 3u);
    VariantClear(&source);
    VariantClear(&copy);
}

TEST(Variant, CopyAndClearCountInterfaceReferences) {
    CountedObject object;
    VARIANT a;
    a.vt = VT_DISPATCH;
    a.pdispVal = &object;
    object.AddRef();
    VARIANT b;
    VariantInit(&b);
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    EXPECT_EQ(object.refs, 3u);
    VariantClear(&a);
    VariantClear(&b);
    EXPECT_EQ(object.refs, 1u);

    VARIANT null;
    null.vt = VT_UNKNOWN;
    null.punkVal = nullptr;
    EXPECT_EQ(VariantCopy(&b, &null), S_OK);
    EXPECT_EQ(VariantClear(&b), S_OK);
}

TEST(Variant, CopyDuplicatesArraysDeeply) {
    CountedObject object;
    SAFEARRAY* items = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    VARIANT text = Text(u"inside");
    VARIANT ref;
    ref.vt = VT_UNKNOWN;
    ref.punkVal = &object;
    LONG i = 0;
    SafeArrayPutElement(items, &i, &text);
    i = 1;
    SafeArrayPutElement(items, &i, &ref);
    VariantClear(&text);

    VARIANT source;
    source.vt = VT_ARRAY | VT_VARIANT;
    source.parray = items;
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.parray, source.parray);
    EXPECT_EQ(object.refs, 3u);
    VariantClear(&source);
    EXPECT_EQ(object.refs, 2u);

    VARIANT element;
    i = 0;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &i, &element), S_OK);
    EXPECT_EQ(std::u16string(element.bstrVal), u"inside");
    VariantClear(&element);
    VariantClear(&copy);
    EXPECT_EQ(object.refs, 1u);
}

TEST(Variant, ReferencesAreCopiedAsReferencesUnlessIndirected) {
    BSTR target = SysAllocString(u"target");
    VARIANT ref;
    ref.vt = VT_BYREF | VT_BSTR;
    ref.pbstrVal = &target;

    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, VT_BYREF | VT_BSTR);
    EXPECT_EQ(copy.pbstrVal, &target);
    EXPECT_EQ(VariantClear(&copy), S_OK);  // frees nothing it does not own

    ASSERT_EQ(VariantCopyInd(&copy, &ref), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, target);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"target");
    VariantClear(&copy);

    // A reference to a variant is followed to the value inside it.
    VARIANT inner;
    inner.vt = VT_I4;
    inner.lVal = 17;
    VARIANT outer;
    outer.vt = VT_BYREF | VT_VARIANT;
    outer.pvarVal = &inner;
    ASSERT_EQ(VariantCopyInd(&copy, &outer), S_OK);
    EXPECT_EQ(copy.vt, VT_I4);
    EXPECT_EQ(copy.lVal, 17);
    SysFreeString(target);
}

TEST(Variant, RejectsUnknownTypesAndLockedArrays) {
    VARIANT date{};
    date.vt = 7;  // a date: not a kind this system carries
    EXPECT_EQ(VariantClear(&date), DISP_E_BADVARTYPE);
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(VariantCopy(&out, &date), DISP_E_BADVARTYPE);
    EXPECT_EQ(out.vt, VT_EMPTY);

    VARIANT array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, 4);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array.parray, &data), S_OK);
    EXPECT_EQ(VariantClear(&array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
    SafeArrayUnaccessData(array.parray);
    EXPECT_EQ(VariantClear(&array), S_OK);
}

}  // namespace
