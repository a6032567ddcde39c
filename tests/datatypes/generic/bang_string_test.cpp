// The bang and the string: their serialised forms, conversions to and from parameter values,
// copies, the string's accessors and its dispatch twin.
#include <gtest/gtest.h>

#include <cstring>

#include "generic_test_support.h"
#include "zontara/param.h"

namespace {

using namespace generictest;

std::string TextOf(IDTString* string) {
    unsigned char* value = string->GetValue();
    return value != nullptr ? reinterpret_cast<const char*>(value) : "<null>";
}

TEST(Bang, CarriesNoValue) {
    Ptr<IZontaraDatatype> bang = Create<IZontaraDatatype>(CLSID_DTBang, IID_IZontaraDatatype);
    EXPECT_EQ(InfoOf(bang.get()), "Uninitialized");
    BYTE ignored[4] = {1, 2, 3, 4};
    ASSERT_EQ(bang->Init(ignored), S_OK);
    EXPECT_EQ(InfoOf(bang.get()), "Initialized");
    EXPECT_EQ(InitDataOf(bang.get()), Bytes{});
    EXPECT_EQ(SerializedForm(bang.get()), Bytes{});

    EXPECT_EQ(bang->Unserialize(0, nullptr), S_OK);
    // A bang's form is empty: bytes for it are not a bang's.
    EXPECT_EQ(bang->Unserialize(1, ignored), E_FAIL);

    ZTR_PARAM_VALUE value{};
    for (ZTR_PARAM_CAST cast : {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST}) {
        EXPECT_EQ(bang->ConvertTo(cast, &value), E_FAIL);
        EXPECT_EQ(bang->ConvertTo(cast, nullptr), E_FAIL);
    }
    EXPECT_EQ(bang->ConvertFrom(&value), E_FAIL);

    Ptr<IZontaraDatatype> other = Create<IZontaraDatatype>(CLSID_DTBang, IID_IZontaraDatatype);
    EXPECT_EQ(bang->CopyFrom(other.get()), S_OK);
}

TEST(String, SerialisedFormIsTheCharactersWithoutTerminator) {
    Ptr<IDTString> string = MakeString("abc");
    EXPECT_EQ(SerializedForm(string.get()), (Bytes{0x61, 0x62, 0x63}));
    EXPECT_EQ(InitDataOf(string.get()), Bytes{});

    // Any bytes at all, a zero among them, come back as they went.
    const Bytes form = {0x78, 0x00, 0xFF, 0x79};
    Bytes stream = form;
    ASSERT_EQ(string->Unserialize(4, stream.data()), S_OK);
    EXPECT_EQ(string->GetLength(), 4);
    EXPECT_EQ(SerializedForm(string.get()), form);

    ASSERT_EQ(string->Unserialize(0, nullptr), S_OK);
    EXPECT_EQ(SerializedForm(string.get()), Bytes{});
    EXPECT_EQ(string->GetValue(), nullptr);
    EXPECT_EQ(string->GetLength(), 0);
}

TEST(String, InitAndDoneLeaveTheText) {
    Ptr<IDTString> string = MakeString("stays");
    EXPECT_EQ(string->Done(), S_OK);
    EXPECT_EQ(InfoOf(string.get()), "Uninitialized");
    EXPECT_EQ(TextOf(string.get()), "stays");
    EXPECT_EQ(string->Init(nullptr), S_OK);
    EXPECT_EQ(TextOf(string.get()), "stays");
}

TEST(String, ConvertsToAndFromTheStringCastOnly) {
    Ptr<IDTString> string = MakeString("12.5 Hz");
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_NO_CAST;
    ASSERT_EQ(string->ConvertTo(ZTRP_STRING_CAST, &value), S_OK);
    EXPECT_EQ(value.castType, ZTRP_STRING_CAST);
    EXPECT_STREQ(value.value.pch, "12.5 Hz");
    // Borrowed: the object's own text.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(value.value.pch), string->GetValue());
    EXPECT_EQ(string->ConvertTo(ZTRP_STRING_CAST, nullptr), S_OK);

    for (ZTR_PARAM_CAST cast : {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_NO_CAST}) {
        SCOPED_TRACE(cast);
        ZTR_PARAM_VALUE untouched{};
        untouched.castType = ZTRP_NO_CAST;
        EXPECT_EQ(string->ConvertTo(cast, &untouched), E_FAIL);
        EXPECT_EQ(untouched.castType, ZTRP_NO_CAST);
        EXPECT_EQ(string->ConvertTo(cast, nullptr), E_FAIL);
    }

    char text[] = "from a parameter";
    ZTR_PARAM_VALUE from{};
    from.castType = ZTRP_STRING_CAST;
    from.value.pch = text;
    ASSERT_EQ(string->ConvertFrom(&from), S_OK);
    text[0] = 'X';  // a copy was taken
    EXPECT_EQ(TextOf(string.get()), "from a parameter");

    ZTR_PARAM_VALUE number{};
    number.castType = ZTRP_INTEGER_CAST;
    number.value.i = 3;
    EXPECT_EQ(string->ConvertFrom(&number), E_FAIL);
    number.castType = ZTRP_DOUBLE_CAST;
    EXPECT_EQ(string->ConvertFrom(&number), E_FAIL);
    EXPECT_EQ(TextOf(string.get()), "from a parameter");

    char empty[] = "";
    from.value.pch = empty;
    ASSERT_EQ(string->ConvertFrom(&from), S_OK);
    EXPECT_EQ(string->GetValue(), nullptr);
}

TEST(String, CopyFromTakesTheTextButAnEmptySourceLeavesIt) {
    Ptr<IDTString> target = MakeString("previous");
    Ptr<IDTString> source = MakeString("next");
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(TextOf(target.get()), "next");

    Ptr<IDTString> empty = MakeString("");
    ASSERT_EQ(target->CopyFrom(empty.get()), S_OK);
    EXPECT_EQ(TextOf(target.get()), "next");

    target->SetValue(nullptr);
    EXPECT_EQ(target->GetValue(), nullptr);
    EXPECT_EQ(target->GetLength(), 0);
}

TEST(String, CopyValueFillsTheBufferWithoutOverrunningIt) {
    struct Case {
        const char* text;
        int length;
        Bytes expected;  // the buffer afterwards; it starts as 0xEE bytes, one beyond `length`
    };
    const Case cases[] = {
        {"abcdef", 3, {'a', 'b', 'c', 0xEE}},
        {"a", 3, {'a', 0, 0, 0xEE}},
        {"abc", 3, {'a', 'b', 'c', 0xEE}},
        {"", 2, {0, 0, 0xEE}},
        {"abc", 0, {0xEE}},
        {"abc", -1, {0xEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.length));
        Ptr<IDTString> string = MakeString(c.text);
        Bytes buffer(c.expected.size(), 0xEE);
        string->CopyValue(buffer.data(), c.length);
        EXPECT_EQ(buffer, c.expected);
    }
    Ptr<IDTString> string = MakeString("abc");
    string->CopyValue(nullptr, 3);
}

TEST(String, DispatchTwinGivesTheTextAsAWideString) {
    Ptr<IDTString> string = MakeString("d\xC3\xA9j\xC3\xA0 vu");
    VARIANT value;
    ASSERT_EQ(GetProperty(string.get(), "value", {}, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)), u"d\u00e9j\u00e0 vu");
    VariantClear(&value);

    Ptr<IDTStringDisp> twin = Query<IDTStringDisp>(string.get(), IID_IDTStringDisp);
    EXPECT_EQ(twin->get_value(nullptr), E_POINTER);
}

}  // namespace
