// What the block tests share: the SDK started for the test program, the block assertions the SDK
// reported, and small block classes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zontara/sdk/assertion.h"
#include "zontara/sdk/block.h"

// The SDK reports block assertions only in debug builds (a release build refuses the same calls
// without a report).
inline constexpr bool kChecksOn = ZTR_BLOCK_CHECKS;

// The block assertions reported since the last call, leaving none.
std::vector<std::string> TakeReports();
// The reports a build gives for these failed checks: the texts in a debug build, none otherwise.
std::vector<std::string> Reports(std::initializer_list<const char*> texts);

// The smallest block: everything from the base, Execute does nothing.
class PlainBlock : public CZtrBlock {
public:
    explicit PlainBlock(const CLSID* pCLSID = nullptr, int nInputs = 0, int nOutputs = 0,
                        int nParams = 0)
        : CZtrBlock(pCLSID, nInputs, nOutputs, nParams) {}

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override { return S_OK; }
};

// {6B0E2C1A-5D3F-4E8B-9A71-2C4D5E6F7081}
inline constexpr CLSID CLSID_TestBlock = {
    0x6B0E2C1A, 0x5D3F, 0x4E8B, {0x9A, 0x71, 0x2C, 0x4D, 0x5E, 0x6F, 0x70, 0x81}};

// A block test that expects no block assertion unless it takes the reports itself.
class BlockRecordTest : public ::testing::Test {
protected:
    void SetUp() override { TakeReports(); }
    void TearDown() override { EXPECT_TRUE(TakeReports().empty()); }

    static ZTR_BLOCK_INFO* Info(CZtrBlock& block) {
        ZTR_BLOCK_INFO* info = nullptr;
        EXPECT_EQ(block.GetBlockInfo(&info), S_OK);
        return info;
    }
};
