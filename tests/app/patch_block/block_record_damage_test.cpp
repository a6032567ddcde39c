// Damaged and foreign block records: the load fails with an archive error, or goes on with the
// block marked broken where the file format allows it, and nothing is left behind either way.
#include <gtest/gtest.h>

#include "block_patch_bytes.h"
#include "platform/archive.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"

namespace blocktest {
namespace {

// {0A9F4D1C-2B3E-4F50-8162-738495A6B7C8}: a class nothing serves.
constexpr CLSID kGhost = {
    0x0A9F4D1C, 0x2B3E, 0x4F50, {0x81, 0x62, 0x73, 0x84, 0x95, 0xA6, 0xB7, 0xC8}};

// A block record of the version, with one declared parameter and the private-data size given
// (followed by that many bytes unless bSizeOnly); the patch's tail is the caller's.
Bytes CounterRecord(DWORD version, const CLSID& clsid, DWORD privateSize = 0,
                    bool bSizeOnly = false) {
    Bytes b = OwnerHead();
    b.u16(0).u32(version).u16(2).u32(0).u32(0).guid(clsid).str("Ghost_1");
    if (version <= 3)
        b.str("");
    b.u32(0xFFFFFFFF).u32(1).u32(1);
    if (version >= 6)
        b.u32(0);
    b.u32(0).u32(1).u32(0).u32(3);
    if (version >= 7)
        b.u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(1).u32(1).u32(0).u32(0xFFFFFFFF);
    else
        b.u32(0).u32(0).u32(0).u32(0);
    b.u32(privateSize);
    if (!bSizeOnly)
        b.v.insert(b.v.end(), privateSize, BYTE{0x5A});
    b.u16(0).u16(0);
    if (version >= 5)
        b.str("");
    return b;
}

int CauseOfLoading(const std::vector<BYTE>& bytes) {
    try {
        BlockTest::LoadPatch(bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return 0;
}

TEST_F(BlockTest, EveryTruncationOfARecordFailsCleanly) {
    const std::vector<BYTE> whole = CounterRecord(7, CLSID_SampleCounter).patchTail().v;
    ASSERT_EQ(CauseOfLoading(whole), 0);
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_NE(CauseOfLoading(part), 0) << n << " bytes";
        ASSERT_EQ(InUse(), 0) << n << " bytes";
    }
}

TEST_F(BlockTest, ImpossibleVersionsAndSizesAreRefused) {
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    const Case cases[] = {
        {"version 0", CounterRecord(0, CLSID_SampleCounter).patchTail().v,
         CArchiveException::badSchema},
        {"version 9", CounterRecord(9, CLSID_SampleCounter).patchTail().v,
         CArchiveException::badSchema},
        {"private data beyond the file",
         CounterRecord(7, CLSID_SampleCounter, 0xFFFFFFF0, true).patchTail().v,
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CauseOfLoading(c.bytes), c.cause) << c.what;
        EXPECT_EQ(InUse(), 0) << c.what;
    }
    // A link list naming the patch itself.
    Bytes notALink = CounterRecord(7, CLSID_SampleCounter);
    notALink.v.resize(notALink.v.size() - 5);
    notALink.u16(1).u16(2).u16(0).str("").patchTail();
    EXPECT_EQ(CauseOfLoading(notALink.v), CArchiveException::badClass);
    EXPECT_EQ(InUse(), 0);
    // A parameter count larger than the file.
    Bytes huge = OwnerHead();
    huge.u16(0).u32(7).u16(2).u32(0).u32(0).guid(CLSID_SampleCounter).str("C");
    huge.u32(0xFFFFFFFF).u32(1).u32(0x40000000).u32(4).patchTail();
    EXPECT_EQ(CauseOfLoading(huge.v), CArchiveException::endOfFile);
    EXPECT_EQ(InUse(), 0);
}

TEST_F(BlockTest, MissingBlockTypeIsReportedAndTheRecordReadToItsEnd) {
    std::unique_ptr<CPatchView> loaded = LoadPatch(CounterRecord(7, kGhost, 3).patchTail().v);
    ASSERT_EQ(loaded->GetObjects().size(), 1u);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    const CBlockView& block = *apptest::BlockAt(*loaded, 0);
    EXPECT_TRUE(block.IsBroken());
    // A placeholder without pins or parameters.
    EXPECT_EQ(block.GetHandleCount(), 0);
    EXPECT_EQ(block.GetInfo().iNumParams, 0);
    EXPECT_NE(TakeMessages().find("Block \"Ghost_1\" not installed.\n"), std::string::npos);
}

TEST_F(BlockTest, MissingBlockTypeInAnOldRecordAbortsTheLoad) {
    EXPECT_EQ(CauseOfLoading(CounterRecord(2, kGhost).patchTail().v),
              CArchiveException::genericException);
    const std::string messages = TakeMessages();
    EXPECT_NE(messages.find("Block \"Ghost_1\" not installed.\n"), std::string::npos);
    EXPECT_NE(messages.find("Old file version, can't recover block loading failure, aborting...\n"),
              std::string::npos);
    EXPECT_EQ(InUse(), 0);
}

}  // namespace
}  // namespace blocktest
