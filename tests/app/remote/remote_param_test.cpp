// What a client is told about a parameter: a value the block does not take is answered with an
// error, and the range is the one the block holds the parameter to.
#include <limits>

#include "remote_fixture.h"

namespace remotetest {
namespace {

using RemoteParamTest = RemoteHelloTest;

// Parameter nIndex of the block with the name (a negative index counts the four system
// parameters from the end), with a reference for the caller; nullptr when there is none.
IDispatch* ParamOf(IDispatch* pBlocks, const char* blockName, LONG nIndex) {
    IDispatch* pBlock = BlockNamed(pBlocks, blockName);
    if (pBlock == nullptr)
        return nullptr;
    const LONG nAt = nIndex >= 0 ? nIndex : GetInt(pBlock, "ParamCount") + nIndex;
    IDispatch* pParam = Object(pBlock, "Param", {Value(nAt)});
    pBlock->Release();
    return pParam;
}

double Bound(IDispatch* pParam, const char* name) {
    HRESULT hr = S_OK;
    const Value bound = Call(pParam, name, DISPATCH_PROPERTYGET, {}, &hr);
    EXPECT_EQ(hr, S_OK) << name;
    EXPECT_EQ(bound.v.vt, VT_R8) << name;
    return bound.v.dblVal;
}

TEST_F(RemoteParamTest, AValueTheBlockRefusesIsAnsweredWithAnError) {
    {
        SCOPED_TRACE("the patch locked through another patch object of the same document");
        IDispatch* pOther = Object(pPatches, "Add", {Value(ExamplePath("hello.ztr").c_str())});
        ASSERT_NE(pOther, nullptr);
        ASSERT_EQ(Method(pOther, "Lock"), S_OK);
        // The counter's type may be changed at design time only: its block refuses it now.
        IDispatch* pType = ParamOf(pBlocks, "TimingInfo", 0);
        ASSERT_NE(pType, nullptr);
        EXPECT_EQ(Put(pType, "Value", Value(1)), E_FAIL);
        EXPECT_EQ(GetInt(pType, "Value"), 3) << "the refused value changed nothing";
        // Its data rate may be changed while the patch runs: the answer comes once the block
        // has it.
        IDispatch* pRate = ParamOf(pBlocks, "TimingInfo", -4);
        ASSERT_NE(pRate, nullptr);
        EXPECT_EQ(Put(pRate, "Value", Value(250)), S_OK);
        EXPECT_EQ(GetInt(pRate, "Value"), 250);
        EXPECT_EQ(Method(pOther, "Unlock"), S_OK);
        pRate->Release();
        pType->Release();
        pOther->Release();
    }
    {
        SCOPED_TRACE("a count beyond what the block makes inputs for, at design time");
        IDispatch* pLists = Object(pPatches, "Add", {Value(ExamplePath("lists.ztr").c_str())});
        ASSERT_NE(pLists, nullptr);
        IDispatch* pListBlocks = Object(pLists, "Blocks");
        ASSERT_NE(pListBlocks, nullptr);
        IDispatch* pInputs = ParamOf(pListBlocks, "MakeList", 0);
        ASSERT_NE(pInputs, nullptr);
        EXPECT_EQ(Put(pInputs, "Value", Value(5000)), E_FAIL);
        EXPECT_EQ(GetInt(pInputs, "Value"), 2) << "the refused value changed nothing";
        EXPECT_EQ(Put(pInputs, "Value", Value(2)), S_OK);
        pInputs->Release();
        pListBlocks->Release();
        pLists->Release();
    }
}

TEST_F(RemoteParamTest, MinAndMaxGiveTheRangeTheBlockIsHeldTo) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* block;
        LONG nIndex;
        double dMin;
        double dMax;
    } cases[] = {
        {"PeriodicBang", 0, 1.0, kInf},   // "Period": a lower bound only
        {"TimeDelay", 0, -kInf, kInf},    // "Delay": no bound at all
        {"TimeDelay", 1, 0.0, 1.0},       // a boolean
        {"TimingInfo", 0, 0.0, 3.0},      // a combo of four options
        {"PeriodicBang", -4, 0.0, 6.0},   // an active block's priority: seven options
        {"TimingInfo", -4, 0.0, kInf},    // a passive block's data rate
        {"Concatenate", 0, -kInf, kInf},  // a text has no bounds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " parameter " + std::to_string(c.nIndex));
        IDispatch* pParam = ParamOf(pBlocks, c.block, c.nIndex);
        ASSERT_NE(pParam, nullptr);
        EXPECT_EQ(Bound(pParam, "Min"), c.dMin);
        EXPECT_EQ(Bound(pParam, "Max"), c.dMax);
        pParam->Release();
    }
}

}  // namespace
}  // namespace remotetest
