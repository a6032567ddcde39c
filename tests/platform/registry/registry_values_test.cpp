// Values: types, buffer rules, the default value, and enumeration of keys and values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

using ztr::test::GetString;
using ztr::test::GetValue;
using ztr::test::ScratchKey;
using ztr::test::SetDword;
using ztr::test::SetString;
using ztr::test::SubkeyNames;
using ztr::test::ValueNames;

using Bytes = std::vector<BYTE>;

Bytes B(const char* text, std::size_t size) {
    return Bytes(text, text + size);
}

LONG Set(HKEY key, const char* name, DWORD type, const Bytes& data) {
    return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

TEST(RegistryValues, EveryTypeRoundTripsWithSizeQueriesAndShortBuffers) {
    struct Case {
        const char* name;
        DWORD type;
        Bytes data;
    };
    const QWORD big = 0x0123456789ABCDEFull;
    const Case cases[] = {
        {"sz", REG_SZ, B("text\0", 5)},
        {"expand", REG_EXPAND_SZ, B("%HOME%/x\0", 9)},
        {"dword", REG_DWORD, B("\x78\x56\x34\x12", 4)},
        {"qword", REG_QWORD,
         Bytes(reinterpret_cast<const BYTE*>(&big), reinterpret_cast<const BYTE*>(&big) + 8)},
        {"binary", REG_BINARY, B("\0\1\0\xFF", 4)},
        {"multi", REG_MULTI_SZ, B("a\0bc\0\0", 6)},
        {"empty binary", REG_BINARY, Bytes()},
    };
    ScratchKey scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Set(scratch.handle(), c.name, c.type, c.data), ERROR_SUCCESS);
        DWORD type = 0;
        DWORD size = 0;
        ASSERT_EQ(RegQueryValueEx(scratch.handle(), c.name, nullptr, &type, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.data.size());

        Bytes read(c.data.size() + 3, 0xCC);
        size = static_cast<DWORD>(read.size());
        ASSERT_EQ(RegQueryValueEx(scratch.handle(), c.name, nullptr, &type, read.data(), &size),
                  ERROR_SUCCESS);
        read.resize(size);
        EXPECT_EQ(read, c.data);

        if (!c.data.empty()) {
            Bytes small(c.data.size() - 1, 0xCC);
            size = static_cast<DWORD>(small.size());
            EXPECT_EQ(
                RegQueryValueEx(scratch.handle(), c.name, nullptr, &type, small.data(), &size),
                ERROR_MORE_DATA);
            EXPECT_EQ(size, c.data.size());
        }
    }
    // Rewriting changes type and data in place.
    ASSERT_EQ(SetDword(scratch.handle(), "sz", 7), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(GetValue(scratch.handle(), "SZ", type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, B("\7\0\0\0", 4));
    EXPECT_EQ(ValueNames(scratch.handle()).size(), std::size(cases));
}

TEST(RegistryValues, StringsAreGivenOutTerminatedWhateverWasStored) {
    struct Case {
        DWORD type;
        Bytes stored;
        Bytes given;
    };
    const Case cases[] = {
        {REG_SZ, B("abc", 3), B("abc\0", 4)},
        {REG_SZ, B("abc\0", 4), B("abc\0", 4)},
        {REG_SZ, Bytes(), B("\0", 1)},
        {REG_EXPAND_SZ, B("x", 1), B("x\0", 2)},
        {REG_MULTI_SZ, B("a\0b", 3), B("a\0b\0\0", 5)},
        {REG_MULTI_SZ, B("a\0b\0", 4), B("a\0b\0\0", 5)},
        {REG_MULTI_SZ, B("a\0\0", 3), B("a\0\0", 3)},
        {REG_MULTI_SZ, Bytes(), B("\0", 1)},
        {REG_BINARY, B("ab", 2), B("ab", 2)},
    };
    ScratchKey scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        ASSERT_EQ(Set(scratch.handle(), "v", c.type, c.stored), ERROR_SUCCESS);
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(GetValue(scratch.handle(), "v", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data, c.given);

        // A buffer that holds the stored bytes but not the terminator is too small.
        if (c.given.size() > c.stored.size()) {
            Bytes exact(c.stored.size() + 1, 0xCC);
            DWORD size = static_cast<DWORD>(c.stored.size());
            EXPECT_EQ(RegQueryValueEx(scratch.handle(), "v", nullptr, &type, exact.data(), &size),
                      ERROR_MORE_DATA);
            EXPECT_EQ(size, c.given.size());
        }
        // Enumeration gives the same bytes.
        char name[8];
        DWORD nameSize = sizeof name;
        Bytes listed(16, 0xCC);
        DWORD size = static_cast<DWORD>(listed.size());
        ASSERT_EQ(RegEnumValue(scratch.handle(), 0, name, &nameSize, nullptr, &type, listed.data(),
                               &size),
                  ERROR_SUCCESS);
        listed.resize(size);
        EXPECT_EQ(listed, c.given);
    }
}

TEST(RegistryValues, DefaultValueByNullOrEmptyNameAndThroughRegSetValue) {
    ScratchKey scratch;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(scratch.handle(), nullptr, nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetString(scratch.handle(), nullptr, "by null"), ERROR_SUCCESS);
    EXPECT_EQ(GetString(scratch.handle(), ""), "by null");
    ASSERT_EQ(SetString(scratch.handle(), "", "by empty"), ERROR_SUCCESS);
    EXPECT_EQ(GetString(scratch.handle(), nullptr), "by empty");
    EXPECT_EQ(ValueNames(scratch.handle()), std::vector<std::string>{""});

    // RegSetValue creates the subkey and stores the whole text whatever size it is given.
    ASSERT_EQ(RegSetValue(scratch.handle(), "Sub\\Key", REG_SZ, "hello", 2), ERROR_SUCCESS);
    LONG textSize = 0;
    ASSERT_EQ(RegQueryValue(scratch.handle(), "sub\\key", nullptr, &textSize), ERROR_SUCCESS);
    EXPECT_EQ(textSize, 6);
    char text[16];
    textSize = 3;
    EXPECT_EQ(RegQueryValue(scratch.handle(), "Sub\\Key", text, &textSize), ERROR_MORE_DATA);
    EXPECT_EQ(textSize, 6);
    textSize = sizeof text;
    ASSERT_EQ(RegQueryValue(scratch.handle(), "Sub\\Key", text, &textSize), ERROR_SUCCESS);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(RegSetValue(scratch.handle(), "Sub", REG_DWORD, "x", 2), ERROR_INVALID_PARAMETER);

    // A key without a default value reads as empty text; a missing key is not found.
    textSize = sizeof text;
    ASSERT_EQ(RegQueryValue(scratch.handle(), "Sub", text, &textSize), ERROR_SUCCESS);
    EXPECT_EQ(textSize, 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(RegQueryValue(scratch.handle(), "None", text, &textSize), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryValues, NamesFoldCaseAndDeletionReportsMissingValues) {
    ScratchKey scratch;
    ASSERT_EQ(SetString(scratch.handle(), "ThreadingModel", "Free"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(scratch.handle(), "THREADINGMODEL", "Both"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(scratch.handle()), std::vector<std::string>{"ThreadingModel"});
    EXPECT_EQ(GetString(scratch.handle(), "threadingmodel"), "Both");
    EXPECT_EQ(RegDeleteValue(scratch.handle(), "threadingMODEL"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(scratch.handle(), "ThreadingModel"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(ValueNames(scratch.handle()).empty());
}

TEST(RegistryValues, BadArgumentsAreRefused) {
    ScratchKey scratch;
    BYTE buffer[4];
    EXPECT_EQ(RegSetValueEx(scratch.handle(), "v", 0, REG_DWORD, nullptr, 4),
              ERROR_INVALID_PARAMETER);
    ASSERT_EQ(RegSetValueEx(scratch.handle(), "empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(scratch.handle(), "empty", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    std::string longName(16384, 'n');
    EXPECT_EQ(SetString(scratch.handle(), longName.c_str(), "x"), ERROR_INVALID_PARAMETER);
}

TEST(RegistryEnumeration, SortedCaseInsensitivelyWithRandomAccessAndAnEnd) {
    ScratchKey scratch;
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(scratch.handle(), name, &key), ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_EQ(SetString(scratch.handle(), name, name), ERROR_SUCCESS);
    }
    ASSERT_EQ(SetString(scratch.handle(), nullptr, "default"), ERROR_SUCCESS);
    const std::vector<std::string> keys{"Alpha", "ALPHA2", "beta", "gamma"};
    EXPECT_EQ(SubkeyNames(scratch.handle()), keys);
    const std::vector<std::string> values{"", "Alpha", "ALPHA2", "beta", "gamma"};
    EXPECT_EQ(ValueNames(scratch.handle()), values);

    // Indexes asked out of order.
    char name[32];
    for (DWORD index : {2u, 0u, 3u, 1u, 1u}) {
        DWORD size = sizeof name;
        ASSERT_EQ(
            RegEnumKeyEx(scratch.handle(), index, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(name, keys[index]);
        size = sizeof name;
        ASSERT_EQ(RegEnumValue(scratch.handle(), index + 1, name, &size, nullptr, nullptr, nullptr,
                               nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(name, values[index + 1]);
    }
    EXPECT_EQ(RegEnumKey(scratch.handle(), 4, name, sizeof name), ERROR_NO_MORE_ITEMS);
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumValue(scratch.handle(), 5, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

TEST(RegistryEnumeration, ShortBuffersGiveMoreData) {
    ScratchKey scratch;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(scratch.handle(), "Twelve chars", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(SetString(scratch.handle(), "Name", "a longer text"), ERROR_SUCCESS);

    char name[32];
    DWORD size = 12;  // no room for the terminator
    EXPECT_EQ(RegEnumKeyEx(scratch.handle(), 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKey(scratch.handle(), 0, name, 12), ERROR_MORE_DATA);
    size = 13;
    FILETIME written{};
    char className[4] = "xyz";
    DWORD classSize = sizeof className;
    ASSERT_EQ(
        RegEnumKeyEx(scratch.handle(), 0, name, &size, nullptr, className, &classSize, &written),
        ERROR_SUCCESS);
    EXPECT_EQ(size, 12u);
    EXPECT_STREQ(name, "Twelve chars");
    EXPECT_EQ(classSize, 0u);
    EXPECT_STREQ(className, "");
    EXPECT_NE(written.dwHighDateTime, 0u);

    size = 4;
    DWORD dataSize = 0;
    EXPECT_EQ(RegEnumValue(scratch.handle(), 0, name, &size, nullptr, nullptr, nullptr, &dataSize),
              ERROR_MORE_DATA);
    size = sizeof name;
    BYTE data[4];
    dataSize = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegEnumValue(scratch.handle(), 0, name, &size, nullptr, &type, data, &dataSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 14u);
    size = sizeof name;
    dataSize = 0;
    ASSERT_EQ(RegEnumValue(scratch.handle(), 0, name, &size, nullptr, &type, nullptr, &dataSize),
              ERROR_SUCCESS);
    EXPECT_EQ(dataSize, 14u);
    EXPECT_EQ(type, REG_SZ);
}

TEST(RegistryEnumeration, QueryInfoKeyCountsAndMeasures) {
    ScratchKey scratch;
    for (const char* name : {"a", "longest name"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(scratch.handle(), name, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    ASSERT_EQ(SetString(scratch.handle(), "value name", "abc"), ERROR_SUCCESS);
    ASSERT_EQ(Set(scratch.handle(), "unterminated", REG_SZ, B("0123456789", 10)), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(scratch.handle(), nullptr, 5), ERROR_SUCCESS);

    DWORD subKeys = 0, maxSubKeyLen = 0, maxClassLen = 9, values = 0, maxValueNameLen = 0,
          maxValueLen = 0;
    FILETIME written{};
    ASSERT_EQ(
        RegQueryInfoKey(scratch.handle(), nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen,
                        &maxClassLen, &values, &maxValueNameLen, &maxValueLen, nullptr, &written),
        ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(maxSubKeyLen, 12u);
    EXPECT_EQ(maxClassLen, 0u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxValueNameLen, 12u);
    EXPECT_EQ(maxValueLen, 11u);  // the unterminated text as it is given out
    EXPECT_NE(written.dwHighDateTime, 0u);
}

}  // namespace
