// The host's copy of a block's information record: its pin names, description and parameter texts
// are the host's own, equal to the block's whatever the block then does to its texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

TEST(BlockInfoCopyTest, ParameterTextsAreTheHostsOwnAndFollowUpdates) {
    // Each case: the parameter's type, name, unit and options (nullptr: a text given as none).
    struct Case {
        ZTR_PARAM_TYPE type;
        const char* name;
        const char* unit;
        std::vector<const char*> options;
    };
    const Case cases[] = {
        {ZTRP_COMBO_PARAM, "Operation", nullptr, {"Add", "Subtract", "", nullptr, "Maximum"}},
        {ZTRP_COMBO_PARAM, nullptr, "dB", {}},
        {ZTRP_INTEGER_PARAM, "Count", "", {"ignored"}},
        {ZTRP_STRING_PARAM, "", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "<no name>");
        std::vector<std::string> texts;
        texts.reserve(c.options.size() + 2);
        const auto own = [&texts](const char* psz) {
            if (psz == nullptr)
                return static_cast<char*>(nullptr);
            texts.emplace_back(psz);
            return texts.back().data();
        };
        std::vector<char*> options;
        for (const char* psz : c.options)
            options.push_back(own(psz));
        ZTR_PARAM_INFO params[2]{};
        params[1].type = c.type;
        params[1].pchName = own(c.name);
        params[1].pchUnit = own(c.unit);
        params[1].dMax = 7.0;
        params[1].iNumOptions = static_cast<int>(options.size());
        params[1].pOptions = options.empty() ? nullptr : options.data();
        ZTR_BLOCK_INFO info{};
        info.iNumParams = 2;
        info.pParam = params;

        CBlockInfoCopy copy(info);
        const auto check = [&c](const ZTR_PARAM_INFO* pParam) {
            ASSERT_NE(pParam, nullptr);
            const auto same = [](const char* pszExpected, const char* pszCopy) {
                if (pszExpected == nullptr)
                    EXPECT_EQ(pszCopy, nullptr);
                else
                    EXPECT_STREQ(pszCopy, pszExpected);
            };
            same(c.name, pParam->pchName);
            same(c.unit, pParam->pchUnit);
            EXPECT_EQ(pParam->dMax, 7.0);
            // Only a combo parameter keeps its options.
            const std::size_t nOptions = c.type == ZTRP_COMBO_PARAM ? c.options.size() : 0;
            ASSERT_EQ(pParam->iNumOptions, static_cast<int>(nOptions));
            EXPECT_EQ(pParam->pOptions == nullptr, nOptions == 0);
            for (std::size_t i = 0; i < nOptions; ++i)
                same(c.options[i], pParam->pOptions[i]);
        };
        // The block overwrites every text it gave.
        for (std::string& text : texts)
            text.assign(text.size(), '#');
        check(copy.GetParam(1));
        EXPECT_EQ(copy.GetParam(0)->pchName, nullptr);
        EXPECT_EQ(copy.GetParam(2), nullptr);

        // The record given again from the copy itself: its texts are read before they go.
        copy.UpdateParam(1, *copy.GetParam(1));
        check(copy.GetParam(1));
        EXPECT_EQ(copy.Get().pParam, copy.GetParam(0));
    }
}

}  // namespace
