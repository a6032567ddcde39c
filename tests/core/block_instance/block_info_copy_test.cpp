// The host's copy of a block's information record: its pin names and description are the host's
// own, equal to the block's whatever the block then does to its texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zontara/core/block_info_copy.h"

namespace {

TEST(BlockInfoCopyTest, PinNamesAndDescriptionAreTheHostsOwn) {
    // Each case: the input names, the output names (nullptr: a pin given without one) and the
    // description.
    struct Case {
        const char* inputs[2];
        const char* outputs[2];
        const char* info;
    };
    const Case cases[] = {
        {{"In", "Gain"}, {"Out", "Level"}, "Adds 0"},
        {{nullptr, "Gain"}, {"Out", nullptr}, nullptr},
        {{nullptr, nullptr}, {nullptr, nullptr}, nullptr},
        {{"", "x"}, {"", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info != nullptr ? c.info : "<no description>");
        std::string texts[5];
        const auto own = [&texts](int i, const char* psz) {
            if (psz == nullptr)
                return static_cast<char*>(nullptr);
            texts[i] = psz;
            return texts[i].data();
        };
        ZTR_INPUT_INFO inputs[2]{};
        ZTR_OUTPUT_INFO outputs[2]{};
        for (int i = 0; i < 2; ++i) {
            inputs[i].pchName = own(i, c.inputs[i]);
            inputs[i].dwFlags = static_cast<DWORD>(i + 1);
            outputs[i].pchName = own(2 + i, c.outputs[i]);
            outputs[i].iInPlaceNdx = i - 1;
        }
        ZTR_BLOCK_INFO info{};
        info.iNumInputs = 2;
        info.iNumOutputs = 2;
        info.pInput = inputs;
        info.pOutput = outputs;
        info.pchInfo = own(4, c.info);

        CBlockInfoCopy copy(info);
        // The block overwrites every text it gave.
        for (std::string& text : texts)
            text.assign(text.size(), '#');

        const auto same = [](const char* pszExpected, const char* pszCopy) {
            if (pszExpected == nullptr)
                EXPECT_EQ(pszCopy, nullptr);
            else
                EXPECT_STREQ(pszCopy, pszExpected);
        };
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(copy.GetInput(i), nullptr);
            same(c.inputs[i], copy.GetInput(i)->pchName);
            EXPECT_EQ(copy.GetInput(i)->dwFlags, static_cast<DWORD>(i + 1));
            ASSERT_NE(copy.GetOutput(i), nullptr);
            same(c.outputs[i], copy.GetOutput(i)->pchName);
            EXPECT_EQ(copy.GetOutput(i)->iInPlaceNdx, i - 1);
        }
        same(c.info, copy.Get().pchInfo);
        EXPECT_EQ(copy.Get().pInput, copy.GetInput(0));
        EXPECT_EQ(copy.Get().pOutput, copy.GetOutput(0));
        EXPECT_EQ(copy.GetInput(2), nullptr);
        EXPECT_EQ(copy.GetOutput(-1), nullptr);
    }
}

TEST(BlockInfoCopyTest, ARecordWithoutPinsOrTextsCopiesToNone) {
    ZTR_BLOCK_INFO info{};
    // A count without its array is taken as none.
    info.iNumInputs = 3;
    CBlockInfoCopy copy(info);
    EXPECT_EQ(copy.Get().iNumInputs, 0);
    EXPECT_EQ(copy.Get().pInput, nullptr);
    EXPECT_EQ(copy.Get().pOutput, nullptr);
    EXPECT_EQ(copy.Get().pchInfo, nullptr);
    EXPECT_EQ(copy.GetInput(0), nullptr);
}

}  // namespace
