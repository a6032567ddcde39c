// The matrix entry: its records, copying between kinds and what it refuses.
#include <gtest/gtest.h>

#include "math_test_support.h"

namespace {

using namespace mathtest;

TEST(MatrixEntry, LifecycleAndRecords) {
    Ptr<IDTMatrixEntry> entry = Create<IDTMatrixEntry>(CLSID_DTMatrixEntry, IID_IDTMatrixEntry);
    EXPECT_EQ(InfoOf(entry.get()), "Uninitialized");
    // NULL init data is refused and changes nothing.
    EXPECT_EQ(entry->Init(nullptr), E_FAIL);
    EXPECT_EQ(InitSized(entry.get(), {}), E_FAIL);
    EXPECT_EQ(InfoOf(entry.get()), "Uninitialized");

    ASSERT_EQ(entry->Init(Record({1}).data()), S_OK);
    EXPECT_EQ(InfoOf(entry.get()), "Real MatrixEntry");
    EXPECT_EQ(InitDataOf(entry.get()), Record({1}));
    EXPECT_TRUE(entry->IsFloatEntry());
    entry->SetEntryRow(2);
    entry->SetEntryCol(5);
    entry->SetDoubleEntryValue(1.5);
    Bytes expected = Record({2, 5});
    AppendF64(expected, 1.5);
    EXPECT_EQ(SerializedForm(entry.get()), expected);

    // Done changes the text only; Init keeps row, column and value.
    ASSERT_EQ(entry->Done(), S_OK);
    EXPECT_EQ(InfoOf(entry.get()), "Uninitialized");
    ASSERT_EQ(entry->Init(Record({0}).data()), S_OK);
    EXPECT_EQ(InfoOf(entry.get()), "Integer MatrixEntry");
    EXPECT_FALSE(entry->IsFloatEntry());
    EXPECT_EQ(SerializedForm(entry.get()), expected);

    Ptr<IDTMatrixEntry> integer = MakeEntry(false);
    integer->SetEntryRow(-1);
    integer->SetIntEntryValue(-1);
    EXPECT_EQ(SerializedForm(integer.get()),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(MatrixEntry, EntriesOfEqualKindCopyExactly) {
    for (bool real : {false, true}) {
        Ptr<IDTMatrixEntry> source = MakeEntry(real);
        source->SetEntryRow(3);
        source->SetEntryCol(4);
        if (real)
            source->SetDoubleEntryValue(-0.125);
        else
            source->SetIntEntryValue(77);
        Ptr<IDTMatrixEntry> target = MakeEntry(real);
        ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
        EXPECT_EQ(SerializedForm(target.get()), SerializedForm(source.get()));
    }
}

// The source's own kind decides what is read: a real source's double lands in an integer entry,
// which then reads its first four bytes.
TEST(MatrixEntry, RealIntoIntegerEntryStoresTheDouble) {
    Ptr<IDTMatrixEntry> source = MakeEntry(true);
    source->SetDoubleEntryValue(1.5);  // 0x3FF8000000000000
    Ptr<IDTMatrixEntry> target = MakeEntry(false);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(target->GetDoubleEntryValue(), 1.5);
    EXPECT_EQ(target->GetIntEntryValue(), 0);
}

TEST(MatrixEntry, RefusesOtherDatatypesStreamsAndCasts) {
    Ptr<IDTMatrixEntry> entry = MakeEntry(false);
    entry->SetEntryRow(1);
    entry->SetIntEntryValue(9);
    const Bytes before = SerializedForm(entry.get());

    Ptr<IDTScalar> scalar = MakeScalar(false);
    EXPECT_EQ(entry->CopyFrom(scalar.get()), E_FAIL);
    EXPECT_EQ(entry->CopyFrom(nullptr), E_POINTER);
    Bytes stream(17, 0x55);
    for (DWORD size : {0u, 8u, 15u, 17u})
        EXPECT_EQ(entry->Unserialize(size, stream.data()), E_FAIL) << size;
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_INTEGER_CAST;
    EXPECT_EQ(entry->ConvertFrom(&value), E_FAIL);
    EXPECT_EQ(entry->ConvertTo(ZTRP_INTEGER_CAST, &value), E_FAIL);
    EXPECT_EQ(entry->ConvertTo(ZTRP_STRING_CAST, nullptr), E_FAIL);
    EXPECT_EQ(SerializedForm(entry.get()), before);

    ASSERT_EQ(entry->Unserialize(16, stream.data()), S_OK);
    EXPECT_EQ(SerializedForm(entry.get()), Bytes(16, 0x55));
}

}  // namespace
