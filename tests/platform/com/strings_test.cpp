// Class-id text, ProgID look-ups and task memory.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "com_test_support.h"
#include "platform/com.h"

namespace {

constexpr CLSID kSample = {
    0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
constexpr const char* kSampleText = "{0123ABCD-4567-89EF-0123-456789ABCDEF}";

TEST(ComStrings, ClassIdTextRoundTripsInTaskMemory) {
    LPSTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
    EXPECT_STREQ(text, kSampleText);
    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(text, &parsed), S_OK);
    EXPECT_EQ(parsed, kSample);
    CoTaskMemFree(text);
    ASSERT_EQ(StringFromIID(kSample, &text), S_OK);
    EXPECT_STREQ(text, kSampleText);
    CoTaskMemFree(text);
    EXPECT_EQ(StringFromCLSID(kSample, nullptr), E_INVALIDARG);
}

TEST(ComStrings, ClassIdFromTextAcceptsClassIdsAndProgIds) {
    ASSERT_TRUE(comtest::SetDefaultText("Ztr.StringsTest.Sample.1\\CLSID", kSampleText));
    ASSERT_TRUE(comtest::SetDefaultText("Ztr.StringsTest.Broken.1\\CLSID", "not a class id"));
    struct Case {
        const char* text;
        HRESULT expected;
    };
    const Case cases[] = {
        {"{0123abcd-4567-89ef-0123-456789abcdef}", S_OK},
        {"Ztr.StringsTest.Sample.1", S_OK},
        {"Ztr.StringsTest.Missing.1", CO_E_CLASSSTRING},
        {"Ztr.StringsTest.Broken.1", CO_E_CLASSSTRING},
        {"{0123ABCD-4567-89EF-0123-456789ABCDEF", CO_E_CLASSSTRING},
        {"", CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CLSID parsed = CLSID_NULL;
        EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(parsed, kSample);
        }
    }
    CLSID parsed = kSample;
    EXPECT_EQ(CLSIDFromString(nullptr, &parsed), S_OK);
    EXPECT_EQ(parsed, CLSID_NULL);

    EXPECT_EQ(CLSIDFromProgID("Ztr.StringsTest.Sample.1", &parsed), S_OK);
    EXPECT_EQ(parsed, kSample);
    EXPECT_EQ(CLSIDFromProgID("Ztr.StringsTest.Broken.1", &parsed), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(nullptr, &parsed), E_INVALIDARG);

    IID iid{};
    EXPECT_EQ(IIDFromString(kSampleText, &iid), S_OK);
    EXPECT_EQ(iid, kSample);
    EXPECT_EQ(IIDFromString("Ztr.StringsTest.Sample.1", &iid), E_INVALIDARG);
    EXPECT_EQ(IIDFromString(nullptr, &iid), S_OK);
    EXPECT_EQ(iid, IID_NULL);
}

TEST(ComStrings, ProgIdOfAClassComesFromItsClassKey) {
    const CLSID clsid = ztr::NewGuid();
    const std::string classKey = "CLSID\\" + ztr::GuidToString(clsid);
    LPSTR progId = reinterpret_cast<LPSTR>(1);
    EXPECT_EQ(ProgIDFromCLSID(clsid, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);
    ASSERT_TRUE(comtest::SetDefaultText(classKey, "A class without a ProgID"));
    EXPECT_EQ(ProgIDFromCLSID(clsid, &progId), REGDB_E_CLASSNOTREG);
    ASSERT_TRUE(comtest::SetDefaultText(classKey + "\\ProgID", "Ztr.StringsTest.Own.1"));
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_STREQ(progId, "Ztr.StringsTest.Own.1");
    CoTaskMemFree(progId);
}

TEST(ComStrings, TaskMemoryKeepsContentsAcrossReallocation) {
    auto* block = static_cast<char*>(CoTaskMemAlloc(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);  // freed
    block = static_cast<char*>(CoTaskMemRealloc(nullptr, 8));
    ASSERT_NE(block, nullptr);
    CoTaskMemFree(block);
    CoTaskMemFree(nullptr);
}

TEST(ComStrings, NewGuidsDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        GUID guid{};
        ASSERT_EQ(CoCreateGuid(&guid), S_OK);
        EXPECT_TRUE(seen.insert(ztr::GuidToString(guid)).second);
    }
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

}  // namespace
