// The older generation's declared block: its declaration gives the record a hand-written block of
// this generation gives (the sample Gain), its parameters move by member type, and its component
// entry carries the declared identity.
#include <gtest/gtest.h>

#include <string>

#include "platform/guid.h"
#include "sample/gain_block.h"
#include "sample/sample_ids.h"
#include "zontara/contract_ids.h"
#include "zontara/oldsdk/declared_block.h"

namespace {

class CDeclaredGain : public CZtrOldDeclaredBlock<CDeclaredGain> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CDeclaredGain>(
            {.clsid = &CLSID_OldSampleGain,
             .version = "2.2",
             .libraries = "Sample.Math",
             .description = "Multiplies its input by its factor."},
            ZtrInputs<1>{{{"In", CLSID_NULL, IID_IZontaraDatatype,
                           ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION}}},
            ZtrOutputs<1>{{{"Out", CLSID_NULL, IID_IZontaraDatatype, -1, 0}}},
            ZtrParams<CDeclaredGain, 2>{
                {ZtrParamDecl<CDeclaredGain>(
                     0, "Factor", ZTRP_DOUBLE_PARAM, &CDeclaredGain::m_factor,
                     ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG),
                 ZtrParamDecl<CDeclaredGain>(1, "Taps", ZTRP_INTEGER_PARAM, &CDeclaredGain::m_taps,
                                             ZTRP_DESIGNTIME_FLAG)
                     .CountUpTo(16)}});
    }
    static constexpr ZtrOldComponentTexts ComponentTexts() {
        return {"ZontaraBlock Gain", "Sample.OldSample.Gain.1", "Sample.OldSample.Gain"};
    }

    HRESULT OnExecute() override { return S_OK; }

    double m_factor = 1.0;
    int m_taps = 1;
};

std::string Text(const char* text) {
    return text != nullptr ? text : "<null>";
}

TEST(OldDeclaredBlock, GivesTheRecordOfTheHandWrittenBlock) {
    CGainBlock hand;
    CDeclaredGain declared;
    ZTR_BLOCK_INFO* a = nullptr;
    ZTR_BLOCK_INFO* b = nullptr;
    ASSERT_EQ(hand.GetBlockInfo(&a), S_OK);
    ASSERT_EQ(declared.GetBlockInfo(&b), S_OK);
    EXPECT_EQ(a->hModule, b->hModule);
    EXPECT_EQ(a->dwExecutionFlags, b->dwExecutionFlags);
    EXPECT_EQ(a->dwSchedulerFlags, b->dwSchedulerFlags);
    EXPECT_EQ(a->dwGuiFlags, b->dwGuiFlags);
    EXPECT_EQ(Text(a->pchInfo), Text(b->pchInfo));
    EXPECT_EQ(a->iNumIcons, b->iNumIcons);
    ASSERT_EQ(a->iNumInputs, b->iNumInputs);
    EXPECT_EQ(Text(a->pInput[0].pchName), Text(b->pInput[0].pchName));
    EXPECT_EQ(a->pInput[0].clsidDataType, b->pInput[0].clsidDataType);
    EXPECT_EQ(a->pInput[0].iidDataType, b->pInput[0].iidDataType);
    EXPECT_EQ(a->pInput[0].dwFlags, b->pInput[0].dwFlags);
    ASSERT_EQ(a->iNumOutputs, b->iNumOutputs);
    EXPECT_EQ(Text(a->pOutput[0].pchName), Text(b->pOutput[0].pchName));
    EXPECT_EQ(a->pOutput[0].iInPlaceNdx, b->pOutput[0].iInPlaceNdx);
    EXPECT_EQ(a->pOutput[0].iAnyNdx, b->pOutput[0].iAnyNdx);
    // The declared twin has one parameter more ("Taps"); the first is the same.
    ASSERT_EQ(b->iNumParams, 2);
    EXPECT_EQ(Text(a->pParam[0].pchName), Text(b->pParam[0].pchName));
    EXPECT_EQ(a->pParam[0].type, b->pParam[0].type);
    EXPECT_EQ(a->pParam[0].dwFlags, b->pParam[0].dwFlags);
}

TEST(OldDeclaredBlock, ParametersMoveByMemberTypeAndCountsAreBounded) {
    CDeclaredGain block;
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = 2.5;
    ASSERT_EQ(block.SetParam(0, &v), S_OK);
    EXPECT_EQ(block.m_factor, 2.5);
    ZTR_PARAM_VALUE back{};
    ASSERT_EQ(block.GetParam(0, &back), S_OK);
    EXPECT_EQ(back.castType, ZTRP_DOUBLE_CAST);
    EXPECT_EQ(back.value.d, 2.5);

    v = ZTR_PARAM_VALUE{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = 50'000'000;
    EXPECT_EQ(block.SetParam(1, &v), E_FAIL);
    EXPECT_EQ(block.m_taps, 1);
    v.value.i = 16;
    EXPECT_EQ(block.SetParam(1, &v), S_OK);
    EXPECT_EQ(block.m_taps, 16);
    EXPECT_EQ(block.SetParam(2, &v), E_FAIL);
}

TEST(OldDeclaredBlock, TheTableEntryCarriesTheDeclaredIdentity) {
    constexpr ZTR_COMPONENT_ENTRY entry = ZtrOldComponentOf<CDeclaredGain>();
    EXPECT_EQ(entry.pCLSID, &CLSID_OldSampleGain);
    EXPECT_STREQ(entry.szRegistryName, "ZontaraBlock Gain");
    EXPECT_STREQ(entry.szProgID, "Sample.OldSample.Gain.1");
    EXPECT_STREQ(entry.szVerIndProgID, "Sample.OldSample.Gain");
    EXPECT_STREQ(entry.szVersion, "2.2");
    EXPECT_STREQ(entry.szLibraries, "Sample.Math");
    IUnknown* made = nullptr;
    ASSERT_EQ(entry.pfnCreateInstance(&made), S_OK);
    ASSERT_NE(made, nullptr);
    made->AddRef();
    EXPECT_EQ(made->Release(), 0u);
}

}  // namespace
