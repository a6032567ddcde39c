// The archive form of a parameter value, byte for byte: patch files written elsewhere must load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive.h"
#include "zontara/core/param_value.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(CParamValue& value) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    value.Serialize(ar);
    ar.Close();
    return file.GetData();
}

void Load(const Bytes& bytes, CParamValue& value) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    value.Serialize(ar);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

const Bytes kVersion1 = {0x01, 0x00, 0x00, 0x00};

TEST(ParamValueArchive, StoresEachTypeInItsForm) {
    CParamValue integer(-3);
    EXPECT_EQ(Store(integer),
              Concat({kVersion1, {0x00, 0x00, 0x00, 0x00}, {0xFD, 0xFF, 0xFF, 0xFF}}));

    CParamValue real(0.5);
    EXPECT_EQ(Store(real), Concat({kVersion1,
                                   {0x01, 0x00, 0x00, 0x00},
                                   {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F}}));

    CParamValue undefined;
    EXPECT_EQ(Store(undefined), Concat({kVersion1, {0x03, 0x00, 0x00, 0x00}}));
}

TEST(ParamValueArchive, StoresAStringWithTheLengthPrefixItsLengthNeeds) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'q');
        CParamValue value(text);
        EXPECT_EQ(Store(value), Concat({kVersion1, {0x02, 0x00, 0x00, 0x00}, c.prefix, Text(text)}))
            << c.length;
        CParamValue loaded;
        Load(Store(value), loaded);
        EXPECT_EQ(loaded.GetType(), ZTRP_STRING_CAST);
        EXPECT_EQ(loaded.GetString(), text);
    }
}

TEST(ParamValueArchive, ReadsAnyVersionAlike) {
    CParamValue value;
    Load(Concat({{0x07, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0x2A, 0x00, 0x00, 0x00}}),
         value);
    EXPECT_EQ(value.GetType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(value.GetInt(), 42);
}

TEST(ParamValueArchive, LoadingKeepsTheMembersTheTypeDoesNotName) {
    CParamValue value(std::string("kept"));
    value.SetDouble(2.5);
    Load(Concat({kVersion1, {0x00, 0x00, 0x00, 0x00}, {0x07, 0x00, 0x00, 0x00}}), value);
    EXPECT_EQ(value.GetType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(value.GetInt(), 7);
    EXPECT_EQ(value.GetDouble(), 2.5);
    EXPECT_EQ(value.GetString(), "kept");
}

TEST(ParamValueArchive, AnUnknownTypeCarriesNothingAfterIt) {
    // Two records back to back: a type-9 one, then an integer. Reading anything for type 9 would
    // misplace the second record.
    const Bytes bytes = Concat({kVersion1,
                                {0x09, 0x00, 0x00, 0x00},
                                kVersion1,
                                {0x00, 0x00, 0x00, 0x00},
                                {0x05, 0x00, 0x00, 0x00}});
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CParamValue first(std::string("before"));
    CParamValue second;
    first.Serialize(ar);
    second.Serialize(ar);
    EXPECT_EQ(static_cast<int>(first.GetType()), 9);
    EXPECT_EQ(first.ToString(), "");
    EXPECT_EQ(first.GetString(), "before");
    EXPECT_EQ(second.GetInt(), 5);

    // And writes nothing after it.
    ZTR_PARAM_VALUE record{};
    record.castType = static_cast<ZTR_PARAM_CAST>(9);
    CParamValue stored;
    stored.AssignFrom(record);
    EXPECT_EQ(Store(stored), Concat({kVersion1, {0x09, 0x00, 0x00, 0x00}}));
}

TEST(ParamValueArchive, ATruncatedRecordFailsAndLeavesTheValueAsItWas) {
    CParamValue value(11);
    const Bytes truncated = Concat({kVersion1, {0x02, 0x00, 0x00, 0x00}, {0x05, 'a', 'b'}});
    EXPECT_THROW(Load(truncated, value), CArchiveException);
    EXPECT_EQ(value.GetType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(value.GetInt(), 11);
    EXPECT_EQ(value.GetString(), "");
}

TEST(ParamValueArchive, TravelsAsASerialObjectOfClassCParamValueSchema2) {
    CParamValue original(0.25);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<const CObject*>(&original);
        ar.Close();
    }
    // New-class tag, schema, name length and name, then the record.
    const Bytes expected = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0B, 0x00},
                                   Text("CParamValue"),
                                   kVersion1,
                                   {0x01, 0x00, 0x00, 0x00},
                                   {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0x3F}});
    EXPECT_EQ(file.GetData(), expected);

    CMemFile in(file.GetData());
    CArchive ar(&in, CArchive::load);
    CParamValue* loaded = nullptr;
    ar >> loaded;
    ASSERT_NE(loaded, nullptr);
    ar.ClaimObject(loaded);
    EXPECT_EQ(loaded->GetType(), ZTRP_DOUBLE_CAST);
    EXPECT_EQ(loaded->GetDouble(), 0.25);
    delete loaded;
}

}  // namespace
