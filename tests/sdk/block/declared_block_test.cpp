// The declared block: its declaration makes the information record the builders make, its
// generic SetParam and GetParam move values by the member's type, refused counts change nothing,
// and its component entry carries the declaration's identity.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "sdk_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// {0C1D2E3F-4A5B-4C6D-8E7F-90A1B2C3D4E5}
constexpr CLSID CLSID_DeclaredTest = {
    0x0C1D2E3F, 0x4A5B, 0x4C6D, {0x8E, 0x7F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5}};

enum { kCount = 0, kMode = 1, kName = 3, kGain = 4, kOn = 5, kRate = 6, kFire = 7 };

class CDeclaredTestBlock : public CZtrDeclaredBlock<CDeclaredTestBlock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CDeclaredTestBlock>;
        return ZtrDeclare<CDeclaredTestBlock>(
            {.clsid = &CLSID_DeclaredTest,
             .name = "DeclaredTest",
             .company = "Tester",
             .version = "1.2",
             .libraries = "Test;Test.Declared",
             .registered = false,
             .icons = ZtrIcons<301, 302>,
             .description = "A block stated in one declaration.",
             .execution = ZtrExecution::ActivePolling,
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = 4242},
            ZtrInputs<2>{{{"In", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION},
                          {"Aux", CLSID_NULL, IID_IZontaraDatatype}}},
            ZtrOutputs<1>{{{"Out", CLSID_NULL, IID_IZontaraDatatype, 0, 0}}},
            // Ids need not be dense nor in order: 2 is left free, as a retired parameter leaves
            // its id.
            ZtrParams<CDeclaredTestBlock, 7>{
                {P(kCount, "Count", ZTRP_INTEGER_PARAM, &CDeclaredTestBlock::m_count,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .Max(64)
                     .CountUpTo(64),
                 P(kMode, "Mode", ZTRP_COMBO_PARAM, &CDeclaredTestBlock::m_mode,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Options(ZtrLabels<"Slow", "Fast", "Off">)
                     .OnlyOptions(),
                 P(kFire, "Fire", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG),
                 P(kName, "Name", ZTRP_FILE_PARAM, &CDeclaredTestBlock::m_name,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("Text (*.txt)|*.txt||"),
                 P(kGain, "Gain", ZTRP_DOUBLE_PARAM, &CDeclaredTestBlock::m_gain, ZTRP_RUNTIME_FLAG)
                     .Unit("dB")
                     .Min(-12.5),
                 P(kOn, "On", ZTRP_BOOLEAN_PARAM, &CDeclaredTestBlock::m_on, ZTRP_RUNTIME_FLAG),
                 P(kRate, "Rate", ZTRP_INTEGER_PARAM, &CDeclaredTestBlock::m_rate,
                   ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

    HRESULT OnParamChanged(int ID) {
        changes.push_back(ID);
        return ID == kRate && m_rate == 13 ? E_INVALIDARG : S_OK;
    }

    std::vector<int> changes;
    int m_count = 4;
    int m_mode = 0;
    std::string m_name = "none.txt";
    double m_gain = 0.0;
    bool m_on = true;
    std::atomic<int> m_rate{25};
};

// The same block, written with the builders as blocks were before declarations.
class CBuiltTestBlock : public CZtrBlock {
public:
    explicit CBuiltTestBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetActivePolling();
        SetBlockDescription("A block stated in one declaration.");
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(4242);
        SetParamInfo(kCount, "Count", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
        SetIntegerMin(kCount, 1);
        SetIntegerMax(kCount, 64);
        SetParamInfo(kMode, "Mode", nullptr, ZTRP_COMBO_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG);
        SetComboItemLabel(kMode, 0, "Slow");
        SetComboItemLabel(kMode, 1, "Fast");
        SetComboItemLabel(kMode, 2, "Off");
        SetParamInfo(kFire, "Fire", nullptr, ZTRP_COMMAND_PARAM,
                     ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG);
        SetParamInfo(kName, "Name", "Text (*.txt)|*.txt||", ZTRP_FILE_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetParamInfo(kGain, "Gain", "dB", ZTRP_DOUBLE_PARAM, ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetDoubleMin(kGain, -12.5);
        SetParamInfo(kOn, "On", nullptr, ZTRP_BOOLEAN_PARAM, ZTRP_RUNTIME_FLAG);
        SetParamInfo(kRate, "Rate", nullptr, ZTRP_INTEGER_PARAM, ZTRP_RUNTIME_FLAG);
        SetInputInfo(0, "In", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
        SetInputInfo(1, "Aux", CLSID_NULL, IID_IZontaraDatatype, 0);
        SetOutputInfo(0, "Out", CLSID_NULL, IID_IZontaraDatatype, 0, 0);
        SetIconResourceID(0, 301);
        SetIconResourceID(1, 302);
    }
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }
};

std::string Text(const char* text) {
    return text != nullptr ? text : "<null>";
}

// Every field of two records, texts by content.
void ExpectSameRecord(const ZTR_BLOCK_INFO& a, const ZTR_BLOCK_INFO& b) {
    EXPECT_EQ(a.dwExecutionFlags, b.dwExecutionFlags);
    EXPECT_EQ(a.dwSchedulerFlags, b.dwSchedulerFlags);
    EXPECT_EQ(a.dwGuiFlags, b.dwGuiFlags);
    EXPECT_EQ(Text(a.pchInfo), Text(b.pchInfo));
    ASSERT_EQ(a.iNumIcons, b.iNumIcons);
    for (int i = 0; i < a.iNumIcons; ++i)
        EXPECT_EQ(a.lpdwIconResource[i], b.lpdwIconResource[i]) << "icon " << i;
    ASSERT_EQ(a.iNumInputs, b.iNumInputs);
    for (int i = 0; i < a.iNumInputs; ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        EXPECT_EQ(Text(a.pInput[i].pchName), Text(b.pInput[i].pchName));
        EXPECT_EQ(a.pInput[i].clsidDataType, b.pInput[i].clsidDataType);
        EXPECT_EQ(a.pInput[i].iidDataType, b.pInput[i].iidDataType);
        EXPECT_EQ(a.pInput[i].dwFlags, b.pInput[i].dwFlags);
    }
    ASSERT_EQ(a.iNumOutputs, b.iNumOutputs);
    for (int i = 0; i < a.iNumOutputs; ++i) {
        SCOPED_TRACE("output " + std::to_string(i));
        EXPECT_EQ(Text(a.pOutput[i].pchName), Text(b.pOutput[i].pchName));
        EXPECT_EQ(a.pOutput[i].iidDataType, b.pOutput[i].iidDataType);
        EXPECT_EQ(a.pOutput[i].iInPlaceNdx, b.pOutput[i].iInPlaceNdx);
        EXPECT_EQ(a.pOutput[i].iAnyNdx, b.pOutput[i].iAnyNdx);
    }
    ASSERT_EQ(a.iNumParams, b.iNumParams);
    for (int i = 0; i < a.iNumParams; ++i) {
        SCOPED_TRACE("param " + std::to_string(i));
        const ZTR_PARAM_INFO& p = a.pParam[i];
        const ZTR_PARAM_INFO& q = b.pParam[i];
        EXPECT_EQ(Text(p.pchName), Text(q.pchName));
        EXPECT_EQ(Text(p.pchUnit), Text(q.pchUnit));
        EXPECT_EQ(p.type, q.type);
        EXPECT_EQ(p.dwFlags, q.dwFlags);
        EXPECT_EQ(p.dMin, q.dMin);
        EXPECT_EQ(p.dMax, q.dMax);
        ASSERT_EQ(p.iNumOptions, q.iNumOptions);
        for (int k = 0; k < p.iNumOptions; ++k)
            EXPECT_EQ(Text(p.pOptions[k]), Text(q.pOptions[k]));
    }
}

class DeclaredBlockTest : public BlockRecordTest {
protected:
    static ZTR_PARAM_VALUE Int(int i) {
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_INTEGER_CAST;
        v.value.i = i;
        return v;
    }
};

TEST_F(DeclaredBlockTest, TheDeclarationBuildsTheRecordTheBuildersBuild) {
    CDeclaredTestBlock declared(&CLSID_DeclaredTest);
    CBuiltTestBlock built(&CLSID_DeclaredTest);
    ExpectSameRecord(*Info(declared), *Info(built));
    // The free id 2 is a fresh record, as the builders leave it.
    EXPECT_EQ(Info(declared)->pParam[2].pchName, nullptr);
}

TEST_F(DeclaredBlockTest, ParametersMoveByTheirMembersType) {
    CDeclaredTestBlock block(&CLSID_DeclaredTest);

    ZTR_PARAM_VALUE v = Int(7);
    ASSERT_EQ(block.SetParam(kCount, &v), S_OK);
    EXPECT_EQ(block.m_count, 7);

    v = Int(5);  // any nonzero value is true
    ASSERT_EQ(block.SetParam(kOn, &v), S_OK);
    EXPECT_TRUE(block.m_on);
    v = Int(0);
    ASSERT_EQ(block.SetParam(kOn, &v), S_OK);
    EXPECT_FALSE(block.m_on);

    v = Int(40);
    ASSERT_EQ(block.SetParam(kRate, &v), S_OK);
    EXPECT_EQ(block.m_rate.load(), 40);

    v = ZTR_PARAM_VALUE{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = -3.25;
    ASSERT_EQ(block.SetParam(kGain, &v), S_OK);
    EXPECT_EQ(block.m_gain, -3.25);

    char text[] = "take.txt";
    v.castType = ZTRP_STRING_CAST;
    v.value.pch = text;
    ASSERT_EQ(block.SetParam(kName, &v), S_OK);
    text[0] = 'X';  // the block keeps a copy
    EXPECT_EQ(block.m_name, "take.txt");
    v.value.pch = nullptr;  // no text is the empty text
    ASSERT_EQ(block.SetParam(kName, &v), S_OK);
    EXPECT_EQ(block.m_name, "");

    // Read back with the cast that follows from the parameter's type.
    struct Case {
        int ID;
        ZTR_PARAM_CAST cast;
    };
    for (const Case c : {Case{kCount, ZTRP_INTEGER_CAST}, Case{kMode, ZTRP_INTEGER_CAST},
                         Case{kName, ZTRP_STRING_CAST}, Case{kGain, ZTRP_DOUBLE_CAST},
                         Case{kOn, ZTRP_INTEGER_CAST}, Case{kRate, ZTRP_INTEGER_CAST}}) {
        ZTR_PARAM_VALUE back{};
        back.castType = ZTRP_NO_CAST;
        ASSERT_EQ(block.GetParam(c.ID, &back), S_OK) << c.ID;
        EXPECT_EQ(back.castType, c.cast) << c.ID;
    }
    ZTR_PARAM_VALUE back{};
    ASSERT_EQ(block.GetParam(kGain, &back), S_OK);
    EXPECT_EQ(back.value.d, -3.25);
    ASSERT_EQ(block.GetParam(kRate, &back), S_OK);
    EXPECT_EQ(back.value.i, 40);
    ASSERT_EQ(block.GetParam(kOn, &back), S_OK);
    EXPECT_EQ(back.value.i, 0);
    ASSERT_EQ(block.GetParam(kName, &back), S_OK);
    EXPECT_STREQ(back.value.pch, "");

    // Every stored value ran the hook once, in order.
    EXPECT_THAT(block.changes, ElementsAre(kCount, kOn, kOn, kRate, kGain, kName, kName));
}

TEST_F(DeclaredBlockTest, CommandsRunTheHookAndHaveNoValue) {
    CDeclaredTestBlock block(&CLSID_DeclaredTest);
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_NO_CAST;
    EXPECT_EQ(block.SetParam(kFire, &v), S_OK);
    EXPECT_THAT(block.changes, ElementsAre(kFire));
    EXPECT_EQ(block.GetParam(kFire, &v), E_FAIL);
}

TEST_F(DeclaredBlockTest, UndeclaredIdsAndRefusedValuesChangeNothing) {
    CDeclaredTestBlock block(&CLSID_DeclaredTest);
    struct Case {
        int ID;
        int value;
    };
    // The free id 2, ids outside the table, a count above its ceiling or below 0, a combo value
    // that names no option.
    for (const Case c : {Case{2, 1}, Case{-1, 1}, Case{8, 1}, Case{kCount, 65},
                         Case{kCount, 50'000'000}, Case{kCount, -1}, Case{kMode, 3}}) {
        ZTR_PARAM_VALUE v = Int(c.value);
        EXPECT_EQ(block.SetParam(c.ID, &v), E_FAIL) << c.ID << " = " << c.value;
    }
    EXPECT_EQ(block.m_count, 4);
    EXPECT_EQ(block.m_mode, 0);
    EXPECT_THAT(block.changes, IsEmpty());
    ZTR_PARAM_VALUE v = Int(64);
    EXPECT_EQ(block.SetParam(kCount, &v), S_OK);
    EXPECT_EQ(block.SetParam(kCount, nullptr), E_FAIL);
    EXPECT_EQ(block.GetParam(kCount, nullptr), E_FAIL);
    EXPECT_EQ(block.GetParam(2, &v), E_FAIL);
}

TEST_F(DeclaredBlockTest, TheHooksFailureIsTheAnswerAndTheValueStays) {
    CDeclaredTestBlock block(&CLSID_DeclaredTest);
    ZTR_PARAM_VALUE v = Int(13);
    EXPECT_EQ(block.SetParam(kRate, &v), E_INVALIDARG);
    EXPECT_EQ(block.m_rate.load(), 13);
}

TEST_F(DeclaredBlockTest, TheComponentEntryCarriesTheDeclaredIdentity) {
    constexpr ZtrComponentEntry entry = ZtrComponentOf<CDeclaredTestBlock>();
    EXPECT_EQ(entry.meta.clsid, &CLSID_DeclaredTest);
    EXPECT_STREQ(entry.meta.name, "DeclaredTest");
    EXPECT_STREQ(entry.meta.company, "Tester");
    EXPECT_STREQ(entry.meta.version, "1.2");
    EXPECT_STREQ(entry.meta.libraries, "Test;Test.Declared");
    EXPECT_FALSE(entry.meta.registered);

    IUnknown* made = nullptr;
    ASSERT_EQ(entry.creator(&made, &CLSID_DeclaredTest), S_OK);
    ASSERT_NE(made, nullptr);
    IZontaraBlock* block = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IZontaraBlock, reinterpret_cast<void**>(&block)), S_OK);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pchInfo, "A block stated in one declaration.");
    EXPECT_EQ(block->Release(), 0u);
}

// {0C1D2E3F-4A5B-4C6D-8E7F-90A1B2C3D4E6}
constexpr CLSID CLSID_DeclaredPlainVariant = {
    0x0C1D2E3F, 0x4A5B, 0x4C6D, {0x8E, 0x7F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE6}};
// {0C1D2E3F-4A5B-4C6D-8E7F-90A1B2C3D4E7}
constexpr CLSID CLSID_DeclaredSyncVariant = {
    0x0C1D2E3F, 0x4A5B, 0x4C6D, {0x8E, 0x7F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE7}};

// A base class with a group of parameters its blocks splice in at ids of their choosing: a preset
// bound to an accessor pair that knows its id (it refuses values past its options) and a custom
// value bound to a member.
class CFormatBase : public CZtrBlock {
public:
    using CZtrBlock::CZtrBlock;

    template <class Block>
    static constexpr ZtrParams<Block, 2> FormatParams(int id) {
        return {{ZtrParamDecl<Block>(id, "Preset", ZTRP_COMBO_PARAM,
                                     ZtrAccessors<&CFormatBase::Preset, &CFormatBase::SetPreset>{},
                                     ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"One", "Two", "Custom">),
                 ZtrParamDecl<Block>(id + 1, "Custom", ZTRP_INTEGER_PARAM, &CFormatBase::m_custom,
                                     ZTRP_DESIGNTIME_FLAG)}};
    }

    int Preset() const { return m_preset; }
    HRESULT SetPreset(int id, int value) {
        if (value < 0 || value > 2) {
            return E_FAIL;
        }
        m_preset = value;
        presetIds.push_back(id);
        return S_OK;
    }

    // The group's hook: the declared block passes the changes to it unless the block has its own.
    HRESULT OnParamChanged(int ID) {
        baseChanges.push_back(ID);
        return S_OK;
    }

    std::vector<int> presetIds;
    std::vector<int> baseChanges;
    int m_preset = 0;
    int m_custom = 10;
};

// One class, two variants told apart by the class id: the plain one splices the group at 0, the
// Sync one has a clock input and the group at 2 after a text bound to a getter and a setter.
class CVariantTestBlock : public CZtrDeclaredBlock<CVariantTestBlock, CFormatBase> {
public:
    static constexpr auto Declare() {
        using B = CVariantTestBlock;
        return ZtrDeclareVariants(
            ZtrDeclare<B>({.clsid = &CLSID_DeclaredPlainVariant,
                           .name = "Plain",
                           .company = "Tester",
                           .version = "1.0",
                           .libraries = "Test",
                           .icons = ZtrIcons<1, 2, 3, 4, 5, 6>,
                           .description = "The plain variant.",
                           .execution = ZtrExecution::ActivePolling},
                          ZtrInputs<0>{},
                          ZtrOutputs<1>{{{"Out", CLSID_NULL, IID_IZontaraDatatype}}},
                          ZtrParamList<B>(FormatParams<B>(0))),
            ZtrDeclare<B>(
                {.clsid = &CLSID_DeclaredSyncVariant,
                 .name = "Sync",
                 .company = "Tester",
                 .version = "1.0",
                 .libraries = "Test",
                 .icons = ZtrIcons<7>,
                 .description = "The Sync variant."},
                ZtrInputs<1>{
                    {{"Clock", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION}}},
                ZtrOutputs<1>{{{"Out", CLSID_NULL, IID_IZontaraDatatype}}},
                ZtrParamList<B>(
                    ZtrParamDecl<B>(0, "Label", ZTRP_STRING_PARAM,
                                    ZtrAccessors<&B::Label, &B::SetLabel>{}, ZTRP_RUNTIME_FLAG)
                        .Options(ZtrLabels<"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                                           "l", "m", "n", "o", "p", "q", "r", "s", "t">),
                    FormatParams<B>(2))));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    using CZtrDeclaredBlock::Variant;
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

    const std::string& Label() const { return m_label; }
    void SetLabel(const char* text) { m_label = std::string("<") + text + ">"; }

private:
    std::string m_label;
};

ZTR_DECLARED_VARIANT(DeclaredSyncVariant, CVariantTestBlock);
ZTR_DECLARED_VARIANT(DeclaredPlainVariant, CVariantTestBlock);

TEST_F(DeclaredBlockTest, EachVariantIsTheDeclarationOfItsClassId) {
    CVariantTestBlock plain(&CLSID_DeclaredPlainVariant);
    CVariantTestBlock sync(&CLSID_DeclaredSyncVariant);
    CVariantTestBlock unknown(&CLSID_DeclaredTest);
    EXPECT_EQ(plain.Variant(), 0u);
    EXPECT_EQ(sync.Variant(), 1u);
    EXPECT_EQ(unknown.Variant(), 0u);

    EXPECT_STREQ(Info(plain)->pchInfo, "The plain variant.");
    EXPECT_EQ(Info(plain)->iNumInputs, 0);
    EXPECT_EQ(Info(plain)->iNumIcons, 6);
    EXPECT_EQ(Info(plain)->lpdwIconResource[5], 6u);
    EXPECT_STREQ(Info(plain)->pParam[0].pchName, "Preset");
    EXPECT_STREQ(Info(plain)->pParam[1].pchName, "Custom");

    EXPECT_STREQ(Info(sync)->pchInfo, "The Sync variant.");
    EXPECT_EQ(Info(sync)->iNumInputs, 1);
    ASSERT_EQ(Info(sync)->iNumParams, 4);
    EXPECT_EQ(Info(sync)->pParam[0].iNumOptions, 20);
    EXPECT_STREQ(Info(sync)->pParam[0].pOptions[19], "t");
    EXPECT_STREQ(Info(sync)->pParam[2].pchName, "Preset");
    EXPECT_EQ(Info(sync)->pParam[2].iNumOptions, 3);
    EXPECT_STREQ(Info(sync)->pParam[3].pchName, "Custom");

    // Each variant's table line carries its own identity and makes a block of that variant.
    EXPECT_EQ(ztr_component_DeclaredSyncVariant.meta.clsid, &CLSID_DeclaredSyncVariant);
    EXPECT_STREQ(ztr_component_DeclaredSyncVariant.meta.name, "Sync");
    EXPECT_STREQ(ztr_component_DeclaredPlainVariant.meta.name, "Plain");
}

TEST_F(DeclaredBlockTest, SplicedGroupsAndAccessorsMoveValuesAtTheVariantsIds) {
    CVariantTestBlock plain(&CLSID_DeclaredPlainVariant);
    CVariantTestBlock sync(&CLSID_DeclaredSyncVariant);
    ZTR_PARAM_VALUE v = Int(2);
    ASSERT_EQ(plain.SetParam(0, &v), S_OK);
    ASSERT_EQ(sync.SetParam(2, &v), S_OK);
    EXPECT_EQ(plain.m_preset, 2);
    EXPECT_EQ(sync.m_preset, 2);
    // The accessor learns the id the block gave the group.
    EXPECT_THAT(plain.presetIds, ElementsAre(0));
    EXPECT_THAT(sync.presetIds, ElementsAre(2));
    EXPECT_THAT(sync.baseChanges, ElementsAre(2));
    // The plain variant has no id 2; the setter's refusal changes nothing.
    EXPECT_EQ(plain.SetParam(2, &v), E_FAIL);
    v = Int(3);
    EXPECT_EQ(sync.SetParam(2, &v), E_FAIL);
    EXPECT_EQ(sync.m_preset, 2);
    v = Int(99);
    ASSERT_EQ(sync.SetParam(3, &v), S_OK);
    EXPECT_EQ(sync.m_custom, 99);

    ZTR_PARAM_VALUE back{};
    ASSERT_EQ(sync.GetParam(2, &back), S_OK);
    EXPECT_EQ(back.castType, ZTRP_INTEGER_CAST);
    EXPECT_EQ(back.value.i, 2);

    char text[] = "x";
    v.castType = ZTRP_STRING_CAST;
    v.value.pch = text;
    ASSERT_EQ(sync.SetParam(0, &v), S_OK);
    ASSERT_EQ(sync.GetParam(0, &back), S_OK);
    EXPECT_EQ(back.castType, ZTRP_STRING_CAST);
    EXPECT_STREQ(back.value.pch, "<x>");
    EXPECT_EQ(plain.GetParam(3, &back), E_FAIL);
}

TEST_F(DeclaredBlockTest, AGroupBuiltByHandMakesTheRecordsOfItsDeclaration) {
    CVariantTestBlock declared(&CLSID_DeclaredSyncVariant);
    PlainBlock built(nullptr, 0, 0, 0);
    ZtrDeclareParams(built, CFormatBase::FormatParams<CFormatBase>(2));
    ASSERT_EQ(Info(built)->iNumParams, 4);
    for (int id : {2, 3}) {
        const ZTR_PARAM_INFO& p = Info(declared)->pParam[id];
        const ZTR_PARAM_INFO& q = Info(built)->pParam[id];
        EXPECT_STREQ(p.pchName, q.pchName);
        EXPECT_EQ(p.type, q.type);
        EXPECT_EQ(p.dwFlags, q.dwFlags);
        EXPECT_EQ(p.iNumOptions, q.iNumOptions);
    }
}

TEST_F(DeclaredBlockTest, TablesRefuseCountsBeyondTheirBound) {
    PlainBlock block(nullptr, 2, 1, 1);
    block.SetInputInfo(1, "kept", CLSID_NULL, IID_IZontaraDatatype, 0);
    block.SetNumInputs(kZtrMaxTableRecords + 1);
    block.SetNumInputs(50'000'000);
    block.SetInputInfo(50'000'000, "far", CLSID_NULL, IID_IZontaraDatatype, 0);
    block.SetNumComboItems(0, kZtrMaxTableRecords + 1);
    block.SetNumIcons(kZtrMaxTableRecords + 1);
    EXPECT_EQ(block.GetNumInputs(), 2);
    EXPECT_STREQ(block.GetInputLabel(1), "kept");
    EXPECT_EQ(block.GetNumComboItems(0), 0);
    EXPECT_EQ(TakeReports().size(), kChecksOn ? 5u : 0u);
    // The bound itself is a table a block may have.
    block.SetNumOutputs(kZtrMaxTableRecords);
    EXPECT_EQ(block.GetNumOutputs(), kZtrMaxTableRecords);
}

}  // namespace
