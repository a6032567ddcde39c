// The block information record that CZtrBlock builds and owns: construction, the builders, growing
// and shrinking tables, and the guards that keep every ID inside its table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/module.h"
#include "sdk_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/about_dialog_hooks.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"
#include "zontara/sdk/string_resources.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// {2553D7E1-3947-11D4-A28A-97AD26084D74} in the registry form generated block code uses.
constexpr char kDatatypeIidText[] = "{2553D7E1-3947-11D4-A28A-97AD26084D74}";

using BlockInfoTest = BlockRecordTest;

bool IsFreshInput(const ZTR_INPUT_INFO& in) {
    return in.pchName == nullptr && in.clsidDataType == GUID_NULL && in.iidDataType == GUID_NULL &&
           in.dwFlags == 0 && in.dwReserved == 0;
}

bool IsFreshOutput(const ZTR_OUTPUT_INFO& out) {
    return out.pchName == nullptr && out.clsidDataType == GUID_NULL &&
           out.iidDataType == GUID_NULL && out.iInPlaceNdx == -1 && out.iAnyNdx == -1 &&
           out.dwFlags == 0 && out.dwReserved == 0;
}

TEST_F(BlockInfoTest, ConstructionFillsTheRecordAndCountsTheComponent) {
    const LONG before = g_cComponents;
    {
        PlainBlock block(&CLSID_TestBlock, 2, 3, 1);
        EXPECT_EQ(g_cComponents, before + 1);
        const ZTR_BLOCK_INFO* info = Info(block);
        // The record is pointer-sized where it carries a handle or a pointer.
        EXPECT_EQ(info->dwBlockInfoSize, sizeof(ZTR_BLOCK_INFO));
        EXPECT_EQ(info->dwVersion, 2u);
        EXPECT_EQ(info->hModule, ZTR_THIS_MODULE());
        EXPECT_EQ(info->dwExecutionFlags | info->dwSchedulerFlags | info->dwGuiFlags, 0u);
        EXPECT_EQ(info->iMaxNumInstances, 0);
        EXPECT_EQ(info->iNumIcons, 0);
        EXPECT_EQ(info->lpdwIconResource, nullptr);
        EXPECT_EQ(info->pchInfo, nullptr);
        ASSERT_EQ(info->iNumInputs, 2);
        ASSERT_EQ(info->iNumOutputs, 3);
        ASSERT_EQ(info->iNumParams, 1);
        EXPECT_TRUE(IsFreshInput(info->pInput[1]));
        EXPECT_TRUE(IsFreshOutput(info->pOutput[2]));
        EXPECT_EQ(info->pParam[0].pchName, nullptr);
        EXPECT_EQ(info->pParam[0].pOptions, nullptr);
    }
    EXPECT_EQ(g_cComponents, before);

    // Tables of 0 records are null pointers.
    PlainBlock empty;
    const ZTR_BLOCK_INFO* info = Info(empty);
    EXPECT_EQ(info->pInput, nullptr);
    EXPECT_EQ(info->pOutput, nullptr);
    EXPECT_EQ(info->pParam, nullptr);
}

TEST_F(BlockInfoTest, DeclaringOnlyTheLastPinGrowsTheTableWithFreshRecords) {
    PlainBlock block;
    block.SetInputInfo(3, "in3", "", kDatatypeIidText, ZTRIF_REQUIRED_EXECUTION);
    block.SetOutputInfo(2, "out2", CLSID_TestBlock, IID_IZontaraDatatype, 3, -1);

    const ZTR_BLOCK_INFO* info = Info(block);
    ASSERT_EQ(info->iNumInputs, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsFreshInput(info->pInput[i])) << i;
    }
    EXPECT_STREQ(info->pInput[3].pchName, "in3");
    EXPECT_EQ(info->pInput[3].clsidDataType, GUID_NULL);
    EXPECT_EQ(info->pInput[3].iidDataType, IID_IZontaraDatatype);
    EXPECT_EQ(info->pInput[3].dwFlags, ZTRIF_REQUIRED_EXECUTION);

    ASSERT_EQ(info->iNumOutputs, 3);
    EXPECT_TRUE(IsFreshOutput(info->pOutput[0]));
    EXPECT_TRUE(IsFreshOutput(info->pOutput[1]));
    EXPECT_STREQ(info->pOutput[2].pchName, "out2");
    EXPECT_EQ(info->pOutput[2].clsidDataType, CLSID_TestBlock);
    EXPECT_EQ(info->pOutput[2].iInPlaceNdx, 3);
    EXPECT_EQ(info->pOutput[2].iAnyNdx, -1);
}

TEST_F(BlockInfoTest, IdTextsThatAreNotRegistryFormLeaveTheIdZero) {
    struct Case {
        const char* text;
        GUID expected;
    };
    const Case cases[] = {
        {kDatatypeIidText, IID_IZontaraDatatype},
        {"{2553d7e1-3947-11d4-a28a-97ad26084d74}", IID_IZontaraDatatype},
        {"2553D7E1-3947-11D4-A28A-97AD26084D74", GUID_NULL},
        {"{2553D7E1-3947-11D4-A28A-97AD26084D7}", GUID_NULL},
        {"IDTScalar", GUID_NULL},
        {"", GUID_NULL},
        {nullptr, GUID_NULL},
    };
    PlainBlock block;
    for (const Case& c : cases) {
        block.SetInputInfo(0, "in", c.text, c.text, 0);
        const ZTR_BLOCK_INFO* info = Info(block);
        EXPECT_EQ(info->pInput[0].clsidDataType, c.expected) << (c.text ? c.text : "NULL");
        EXPECT_EQ(info->pInput[0].iidDataType, c.expected) << (c.text ? c.text : "NULL");
    }
}

TEST_F(BlockInfoTest, TablesGrowPastTheirFirstSizeKeepingEveryText) {
    // Declared one by one, so that every table is reallocated many times and the records (with
    // their texts) move each time.
    constexpr int kCount = 40;
    PlainBlock block(nullptr, 1, 1, 1);
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        block.SetInputInfo(i, ("in" + n).c_str(), CLSID_TestBlock, IID_IZontaraDatatype, 0);
        block.SetOutputInfo(i, ("out" + n).c_str(), CLSID_TestBlock, IID_IZontaraDatatype, -1, 0);
        block.SetParamInfo(i, ("p" + n).c_str(), ("u" + n).c_str(), ZTRP_COMBO_PARAM, 0);
        block.SetComboItemLabel(i, i % 4, ("o" + n).c_str());
        block.SetIconResourceID(i, 100u + static_cast<DWORD>(i));
    }

    const ZTR_BLOCK_INFO* info = Info(block);
    ASSERT_EQ(info->iNumInputs, kCount);
    ASSERT_EQ(info->iNumOutputs, kCount);
    ASSERT_EQ(info->iNumParams, kCount);
    ASSERT_EQ(info->iNumIcons, kCount);
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(info->pInput[i].pchName, "in" + n);
        EXPECT_EQ(info->pOutput[i].pchName, "out" + n);
        EXPECT_EQ(info->pOutput[i].iAnyNdx, 0);
        EXPECT_EQ(info->pParam[i].pchName, "p" + n);
        EXPECT_EQ(info->pParam[i].pchUnit, "u" + n);
        ASSERT_EQ(info->pParam[i].iNumOptions, i % 4 + 1);
        EXPECT_EQ(info->pParam[i].pOptions[i % 4], "o" + n);
        EXPECT_EQ(info->lpdwIconResource[i], 100u + static_cast<DWORD>(i));
    }
}

TEST_F(BlockInfoTest, ShrinkingKeepsTheFirstRecordsAndGrowingAddsFreshOnes) {
    PlainBlock block;
    for (int i = 0; i < 3; ++i) {
        block.SetOutputInfo(i, "out", CLSID_TestBlock, IID_IZontaraDatatype, 0, 1);
    }
    const ZTR_BLOCK_INFO* info = Info(block);
    const char* firstName = info->pOutput[0].pchName;

    // The third output's name is freed (the leak checker of the sanitizer build sees it if not).
    block.SetNumOutputs(2);
    ASSERT_EQ(info->iNumOutputs, 2);
    EXPECT_EQ(info->pOutput[0].pchName, firstName);
    EXPECT_EQ(info->pOutput[1].iAnyNdx, 1);

    block.SetNumOutputs(4);
    ASSERT_EQ(info->iNumOutputs, 4);
    EXPECT_EQ(info->pOutput[0].pchName, firstName);
    EXPECT_TRUE(IsFreshOutput(info->pOutput[2]));
    EXPECT_TRUE(IsFreshOutput(info->pOutput[3]));

    block.SetNumOutputs(-3);
    EXPECT_EQ(info->iNumOutputs, 0);
    EXPECT_EQ(info->pOutput, nullptr);
}

TEST_F(BlockInfoTest, RedeclaringAParameterDropsItsOptionsAndBounds) {
    PlainBlock block;
    block.SetParamInfo(0, "Mode", "unit", ZTRP_COMBO_PARAM, ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG);
    block.SetNumComboItems(0, 2);
    block.SetComboItemLabel(0, 0, "a");
    block.SetComboItemLabel(0, 1, "b");
    block.SetDoubleMin(0, -1.5);
    block.SetDoubleMax(0, 7.0);

    block.SetParamInfo(0, "Gain", nullptr, ZTRP_INTEGER_PARAM, ZTRP_RUNTIME_FLAG);
    const ZTR_PARAM_INFO& param = Info(block)->pParam[0];
    EXPECT_STREQ(param.pchName, "Gain");
    EXPECT_EQ(param.pchUnit, nullptr);
    EXPECT_EQ(param.type, ZTRP_INTEGER_PARAM);
    EXPECT_EQ(param.dwFlags, ZTRP_RUNTIME_FLAG);
    EXPECT_EQ(param.iNumOptions, 0);
    EXPECT_EQ(param.pOptions, nullptr);
    EXPECT_EQ(param.dMin, 0.0);
    EXPECT_EQ(param.dMax, 0.0);
}

TEST_F(BlockInfoTest, ComboOptionsResizeAndGrowByLabel) {
    PlainBlock block;
    block.SetParamInfo(0, "Mode", nullptr, ZTRP_COMBO_PARAM, 0);
    block.SetNumComboItems(0, 3);
    block.SetComboItemLabel(0, 0, "zero");
    block.SetComboItemLabel(0, 2, "two");
    EXPECT_EQ(block.GetNumComboItems(0), 3);
    EXPECT_EQ(block.GetComboItemLabel(0, 1), nullptr);
    EXPECT_STREQ(block.GetComboItemLabel(0, 2), "two");

    block.SetNumComboItems(0, 1);
    EXPECT_EQ(block.GetNumComboItems(0), 1);
    EXPECT_STREQ(block.GetComboItemLabel(0, 0), "zero");
    // Indexes outside the options read nothing (and are no block fault to report).
    EXPECT_EQ(block.GetComboItemLabel(0, 1), nullptr);
    EXPECT_EQ(block.GetComboItemLabel(0, -1), nullptr);

    block.SetComboItemLabel(0, 4, "four");
    const ZTR_PARAM_INFO& param = Info(block)->pParam[0];
    ASSERT_EQ(param.iNumOptions, 5);
    EXPECT_STREQ(param.pOptions[0], "zero");
    EXPECT_EQ(param.pOptions[3], nullptr);
    EXPECT_STREQ(param.pOptions[4], "four");

    block.SetComboItemLabel(0, -1, "ignored");
    EXPECT_EQ(param.iNumOptions, 5);

    block.SetNumComboItems(0, -2);
    EXPECT_EQ(param.iNumOptions, 0);
    EXPECT_EQ(param.pOptions, nullptr);
}

TEST_F(BlockInfoTest, IntegerBoundsTruncateTowardZeroWithinTheIntRange) {
    struct Case {
        double stored;
        int expected;
    };
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {7.0, 7},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {std::nan(""), 0},
        {2147483647.5, INT_MAX},
    };
    PlainBlock block(nullptr, 0, 0, 1);
    for (const Case& c : cases) {
        block.SetDoubleMin(0, c.stored);
        block.SetDoubleMax(0, c.stored);
        EXPECT_EQ(block.GetIntegerMin(0), c.expected) << c.stored;
        EXPECT_EQ(block.GetIntegerMax(0), c.expected) << c.stored;
    }
    block.SetIntegerMin(0, -7);
    block.SetIntegerMax(0, 9);
    EXPECT_EQ(block.GetDoubleMin(0), -7.0);
    EXPECT_EQ(block.GetDoubleMax(0), 9.0);
    // Bounds are data only: whether they apply is the block's flags.
    EXPECT_EQ(block.GetParamFlags(0), 0u);
}

TEST_F(BlockInfoTest, AnIdOutsideItsTableIsReportedAndChangesNothing) {
    PlainBlock block;
    block.SetInputInfo(0, "in", CLSID_TestBlock, IID_IZontaraDatatype, 0);
    block.SetOutputInfo(0, "out", CLSID_TestBlock, IID_IZontaraDatatype, -1, -1);
    block.SetParamInfo(0, "p", "u", ZTRP_COMBO_PARAM, ZTRP_RUNTIME_FLAG);
    block.SetNumComboItems(0, 1);
    block.SetComboItemLabel(0, 0, "only");
    block.SetDoubleMin(0, 1.0);
    block.SetDoubleMax(0, 2.0);

    struct Case {
        std::function<bool(PlainBlock&)> call;  // true when the call gave the empty result
        const char* text;
    };
    auto setter = [](auto fn) {
        return [fn](PlainBlock& b) {
            fn(b);
            return true;
        };
    };
    const Case cases[] = {
        {setter([](PlainBlock& b) { b.SetInputInfo(-1, "x", GUID_NULL, GUID_NULL, 0); }),
         "SetInputInfo called with an invalid ID. ID must be >= 0."},
        {setter([](PlainBlock& b) { b.SetOutputInfo(-1, "x", GUID_NULL, GUID_NULL, 0, 0); }),
         "SetOutputInfo called with an invalid ID. ID must be >= 0."},
        {setter([](PlainBlock& b) { b.SetParamInfo(-1, "x", "x", ZTRP_INTEGER_PARAM, 0); }),
         "SetParamInfo called with an invalid ID. ID must be >= 0."},
        {setter([](PlainBlock& b) { b.SetNumComboItems(-1, 4); }),
         "SetNumComboItems called with an invalid number of items. ID must be >= 0."},
        // Past the parameter table there is no record to hold options.
        {setter([](PlainBlock& b) { b.SetNumComboItems(1, 4); }),
         "SetNumComboItems called with an invalid number of items. ID must be >= 0."},
        {setter([](PlainBlock& b) { b.SetComboItemLabel(1, 0, "x"); }),
         "SetComboItemLabel called with an invalid param ID. ID must be >= 0."},
        {setter([](PlainBlock& b) { b.SetParamLabel(1, "x"); }),
         "SetParamLabelcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {setter([](PlainBlock& b) { b.SetParamUnit(-1, "x"); }),
         "SetParamUnitcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {setter([](PlainBlock& b) { b.SetInputLabel(1, "x"); }),
         "SetInputLabelcalled with an invalid input ID. ID must be >= 0 and < number of inputs."},
        {setter([](PlainBlock& b) { b.SetOutputLabel(1, "x"); }),
         "SetOutputLabelcalled with an invalid output ID. ID must be >= 0 and < number of "
         "outputs."},
        {setter([](PlainBlock& b) { b.SetIntegerMin(1, 5); }),
         "SetIntegerMincalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {setter([](PlainBlock& b) { b.SetIntegerMax(1, 5); }),
         "SetIntegerMaxcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {setter([](PlainBlock& b) { b.SetDoubleMin(1, 5); }),
         "SetDoubleMincalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {setter([](PlainBlock& b) { b.SetDoubleMax(-1, 5); }),
         "SetDoubleMaxcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {setter([](PlainBlock& b) { b.SetParamFlags(1, 0xFF); }),
         "SetParamFlagscalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetParamLabel(1) == nullptr; },
         "GetParamLabelcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetParamUnit(-1) == nullptr; },
         "GetParamUnitcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetInputLabel(1) == nullptr; },
         "GetInputLabelcalled with an invalid input ID. ID must be >= 0 and < number of inputs."},
        {[](PlainBlock& b) { return b.GetOutputLabel(-1) == nullptr; },
         "GetOutputLabelcalled with an invalid output ID. ID must be >= 0 and < number of "
         "outputs."},
        {[](PlainBlock& b) { return b.GetNumComboItems(1) == 0; },
         "GetNumComboItemscalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetComboItemLabel(1, 0) == nullptr; },
         "GetComboItemLabelcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetParamFlags(1) == 0; },
         "GetParamFlagscalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetIntegerMin(1) == 0; },
         "GetIntegerMincalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetIntegerMax(1) == 0; },
         "GetIntegerMaxcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetDoubleMin(1) == 0.0; },
         "GetDoubleMincalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
        {[](PlainBlock& b) { return b.GetDoubleMax(1) == 0.0; },
         "GetDoubleMaxcalled with an invalid param ID. ID must be >= 0 and < number of "
         "parameters."},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.call(block)) << c.text;
        EXPECT_EQ(TakeReports(), Reports({c.text}));
    }

    const ZTR_BLOCK_INFO* info = Info(block);
    EXPECT_EQ(info->iNumInputs, 1);
    EXPECT_EQ(info->iNumOutputs, 1);
    EXPECT_EQ(info->iNumParams, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "in");
    EXPECT_STREQ(info->pOutput[0].pchName, "out");
    const ZTR_PARAM_INFO& param = info->pParam[0];
    EXPECT_STREQ(param.pchName, "p");
    EXPECT_STREQ(param.pchUnit, "u");
    EXPECT_EQ(param.dwFlags, ZTRP_RUNTIME_FLAG);
    ASSERT_EQ(param.iNumOptions, 1);
    EXPECT_STREQ(param.pOptions[0], "only");
    EXPECT_EQ(param.dMin, 1.0);
    EXPECT_EQ(param.dMax, 2.0);
}

TEST_F(BlockInfoTest, ATextMayBeReplacedByItself) {
    PlainBlock block;
    block.SetParamInfo(0, "Gain", "dB", ZTRP_DOUBLE_PARAM, 0);
    block.SetParamLabel(0, block.GetParamLabel(0));
    block.SetParamUnit(0, block.GetParamUnit(0));
    block.SetBlockDescription("Adds two numbers");
    block.SetBlockDescription(block.GetBlockDescription());
    EXPECT_STREQ(block.GetParamLabel(0), "Gain");
    EXPECT_STREQ(block.GetParamUnit(0), "dB");
    EXPECT_STREQ(block.GetBlockDescription(), "Adds two numbers");
}

bool LoadTestString(HMODULE /*hModule*/, UINT id, std::string* text) {
    if (id != 5) {
        return false;
    }
    *text = "From the string table";
    return true;
}

TEST_F(BlockInfoTest, DescriptionFromAStringResourceOrClearedWhenMissing) {
    PlainBlock block;
    block.SetBlockDescription("before");
    block.SetBlockDescription(5u);
    EXPECT_STREQ(block.GetBlockDescription(), nullptr) << "no string table installed";

    ZtrSetStringResourceLoader(LoadTestString);
    block.SetBlockDescription(5u);
    EXPECT_STREQ(block.GetBlockDescription(), "From the string table");
    block.SetBlockDescription(6u);
    EXPECT_EQ(block.GetBlockDescription(), nullptr);
    block.SetBlockDescription(5u);
    block.SetBlockDescription(0u);
    EXPECT_EQ(block.GetBlockDescription(), nullptr);
    ZtrSetStringResourceLoader(nullptr);
}

TEST_F(BlockInfoTest, ExecutionKindsSetExecutionAndSchedulerFlagsTogether) {
    struct Case {
        void (CZtrBlock::*kind)();
        DWORD execution;
        DWORD scheduler;
    };
    const Case cases[] = {
        {&CZtrBlock::SetActiveEvent, ZTREF_ACTIVE_EVENT, ZTRSF_ACTIVE},
        {&CZtrBlock::SetActivePolling, ZTREF_ACTIVE_POLLING, ZTRSF_ACTIVE},
        {&CZtrBlock::SetPassive, ZTREF_PASSIVE, ZTRSF_PASSIVE},
    };
    PlainBlock block;
    for (const Case& c : cases) {
        (block.*c.kind)();
        EXPECT_EQ(Info(block)->dwExecutionFlags, c.execution);
        EXPECT_EQ(Info(block)->dwSchedulerFlags, c.scheduler);
    }
}

TEST_F(BlockInfoTest, IconTableResizesAndReadsNothingOutsideIt) {
    PlainBlock block;
    block.SetIconResourceID(2, 300);
    EXPECT_EQ(block.GetNumIcons(), 3);
    EXPECT_EQ(block.GetIconResourceID(0), 0u);
    EXPECT_EQ(block.GetIconResourceID(2), 300u);
    EXPECT_EQ(block.GetIconResourceID(3), 0u);
    EXPECT_EQ(block.GetIconResourceID(-1), 0u);
    block.SetIconResourceID(-1, 5);
    EXPECT_EQ(block.GetNumIcons(), 3);

    block.SetNumIcons(-1);
    EXPECT_EQ(block.GetNumIcons(), 0);
    EXPECT_EQ(Info(block)->lpdwIconResource, nullptr);
    // The manager client's count follows: no icon may be chosen now.
    block.SetIcon(0);
    EXPECT_EQ(TakeReports(),
              Reports({"CZtrManagerClient::SetIcon - iIconIndex is not valid. Out of range!"}));
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
}

TEST_F(BlockInfoTest, QueryInterfaceGivesTheObjectForItsThreeInterfacesOnly) {
    const LONG before = g_cComponents;
    auto* block = new PlainBlock(&CLSID_TestBlock);
    void* p = nullptr;
    ASSERT_EQ(block->QueryInterface(IID_IZontaraBlockEx, &p), S_OK);
    auto* blockEx = static_cast<IZontaraBlockEx*>(p);
    EXPECT_EQ(static_cast<void*>(blockEx), static_cast<void*>(block));
    for (const IID& iid : {IID_IUnknown, IID_IZontaraBlock}) {
        ASSERT_EQ(blockEx->QueryInterface(iid, &p), S_OK);
        EXPECT_EQ(p, static_cast<void*>(blockEx));
    }
    p = blockEx;
    EXPECT_EQ(blockEx->QueryInterface(IID_IZontaraDatatype, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);

    EXPECT_EQ(blockEx->Release(), 2u);
    EXPECT_EQ(blockEx->Release(), 1u);
    EXPECT_EQ(g_cComponents, before + 1);
    EXPECT_EQ(blockEx->Release(), 0u);
    EXPECT_EQ(g_cComponents, before);
}

TEST_F(BlockInfoTest, DefaultBodiesAnswerWhatTheHostExpects) {
    PlainBlock block(nullptr, 0, 0, 1);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(block.SetParam(0, &value), E_FAIL);
    EXPECT_EQ(block.GetParam(0, &value), E_FAIL);
    HWND wnd = reinterpret_cast<HWND>(1);
    EXPECT_EQ(block.OpenCustomDlg(&wnd), E_FAIL);
    EXPECT_EQ(wnd, nullptr);
    DWORD size = 99;
    EXPECT_EQ(block.GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(block.ReservedCall(1, 2, 3), E_FAIL);
}

// An about dialog as the user-interface side would make it: here only counted.
int g_openDialogs = 0;
CZontaraAboutDlg* OpenTestDialog(HMODULE /*hModule*/, UINT resourceId, HWND* phWnd) {
    ++g_openDialogs;
    *phWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(resourceId));
    return reinterpret_cast<CZontaraAboutDlg*>(&g_openDialogs);
}
void CloseTestDialog(CZontaraAboutDlg* /*pDlg*/) {
    --g_openDialogs;
}

TEST_F(BlockInfoTest, AboutDialogOpensOnceUntilClosedAndClosesWithTheBlock) {
    HWND wnd = nullptr;
    {
        PlainBlock block;
        block.SetAboutDialogResourceID(22000);
        // Without the user-interface side there is no dialog to open.
        EXPECT_EQ(block.OpenAboutDlg(&wnd), E_FAIL);
        EXPECT_EQ(wnd, nullptr);

        ZtrSetAboutDlgHooks(OpenTestDialog, CloseTestDialog);
        ASSERT_EQ(block.OpenAboutDlg(&wnd), S_OK);
        EXPECT_EQ(wnd, reinterpret_cast<HWND>(22000));
        EXPECT_EQ(block.OpenAboutDlg(&wnd), E_FAIL);
        EXPECT_EQ(wnd, nullptr);
        EXPECT_EQ(g_openDialogs, 1);
        EXPECT_EQ(block.CloseAboutDlg(), S_OK);
        EXPECT_EQ(block.CloseAboutDlg(), E_FAIL);
        EXPECT_EQ(g_openDialogs, 0);
        ASSERT_EQ(block.OpenAboutDlg(&wnd), S_OK);

        PlainBlock withoutResource;
        EXPECT_EQ(withoutResource.OpenAboutDlg(&wnd), E_FAIL);
    }
    // The block owned the dialog it left open.
    EXPECT_EQ(g_openDialogs, 0);
    ZtrSetAboutDlgHooks(nullptr, nullptr);
}

}  // namespace
