// The objects' failures as a client sees them across the bus, and requests of two clients at once
// that each get their own outcome.
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/connection_point.h"

#include "remote_fixture.h"

namespace remotetest {
namespace {

using RemoteEdgeTest = RemoteHelloTest;

TEST_F(RemoteEdgeTest, CommandsThatDoNotFitTheLockStateFailWithoutARequest) {
    EXPECT_EQ(Method(pPatch, "Start"), E_FAIL);
    EXPECT_EQ(Method(pPatch, "Stop"), E_FAIL);
    EXPECT_EQ(Method(pPatch, "Unlock"), E_FAIL);
    ASSERT_EQ(Method(pPatch, "Lock"), S_OK);
    EXPECT_EQ(Method(pPatch, "Lock"), E_FAIL);
    EXPECT_EQ(Method(pPatch, "Unlock"), S_OK);
}

TEST_F(RemoteEdgeTest, IndexesOutsideEveryCollectionFail) {
    const LONG nPatches = GetInt(pPatches, "Count");
    const LONG nBlocks = GetInt(pBlocks, "Count");
    ASSERT_EQ(nPatches, 1);
    ASSERT_EQ(nBlocks, 7);
    IDispatch* pBlock = Object(pBlocks, "Item", {Value(0)});
    ASSERT_NE(pBlock, nullptr);
    const LONG nParams = GetInt(pBlock, "ParamCount");
    const LONG nOutputs = GetInt(pBlock, "OutputCount");
    const struct {
        IDispatch* pCollection;
        const char* name;
        LONG nCount;
    } cases[] = {{pPatches, "Item", nPatches},
                 {pBlocks, "Item", nBlocks},
                 {pBlock, "Param", nParams},
                 {pBlock, "Output", nOutputs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (LONG nIndex : {LONG{-1}, c.nCount}) {
            HRESULT hr = S_OK;
            Call(c.pCollection, c.name, DISPATCH_METHOD, {Value(nIndex)}, &hr);
            EXPECT_EQ(hr, E_FAIL) << "index " << nIndex;
        }
    }
    // The last index is in range: the block's last system parameter.
    IDispatch* pLast = Object(pBlock, "Param", {Value(nParams - 1)});
    EXPECT_NE(pLast, nullptr);
    if (pLast != nullptr)
        pLast->Release();
    pBlock->Release();

    HRESULT hr = S_OK;
    Call(pPatches, "Add", DISPATCH_METHOD, {Value("/no/such/patch.ztr")}, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(GetInt(pPatches, "Count"), 1) << "a patch that did not open is not kept";
}

TEST_F(RemoteEdgeTest, BlocksOfAClosedPatchFailCleanly) {
    IDispatch* pBang = BlockNamed(pBlocks, "PeriodicBang");
    ASSERT_NE(pBang, nullptr);
    IDispatch* pPeriod = Object(pBang, "Param", {Value(0)});
    ASSERT_NE(pPeriod, nullptr);
    ASSERT_EQ(Method(pPatch, "Close"), S_OK);
    HRESULT hr = S_OK;
    Call(pPatch, "Blocks", DISPATCH_PROPERTYGET, {}, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(GetInt(pPatches, "Count"), 1) << "a closed patch stays in the collection";
    // The block instances went with the document: the objects a client kept fail instead of
    // reaching them.
    EXPECT_EQ(GetText(pBang, "Name"), "PeriodicBang");
    Call(pBang, "InputCount", DISPATCH_PROPERTYGET, {}, &hr);
    EXPECT_EQ(hr, E_POINTER);
    Call(pPeriod, "Value", DISPATCH_PROPERTYGET, {}, &hr);
    EXPECT_EQ(hr, E_POINTER);
    EXPECT_EQ(Put(pPeriod, "Value", Value(300)), E_POINTER);
    pPeriod->Release();
    pBang->Release();
}

TEST_F(RemoteEdgeTest, AValueOfAnotherKindIsRefused) {
    IDispatch* pBang = BlockNamed(pBlocks, "PeriodicBang");
    ASSERT_NE(pBang, nullptr);
    IDispatch* pPeriod = Object(pBang, "Param", {Value(0)});
    ASSERT_NE(pPeriod, nullptr);
    EXPECT_EQ(GetInt(pPeriod, "Type"), 0) << "an integer parameter";
    Value shortValue;
    shortValue.v.vt = VT_I2;
    shortValue.v.iVal = 300;
    Value boolValue;
    boolValue.v.vt = VT_BOOL;
    boolValue.v.boolVal = VARIANT_TRUE;
    Value doubleValue;
    doubleValue.v.vt = VT_R8;
    doubleValue.v.dblVal = 300.0;
    EXPECT_EQ(Put(pPeriod, "Value", shortValue), E_FAIL);
    EXPECT_EQ(Put(pPeriod, "Value", boolValue), E_FAIL);
    EXPECT_EQ(Put(pPeriod, "Value", doubleValue), E_FAIL);
    EXPECT_EQ(GetInt(pPeriod, "Value"), 500) << "refused values change nothing";
    EXPECT_EQ(Put(pPeriod, "Value", Value(300)), S_OK);
    EXPECT_EQ(GetInt(pPeriod, "Value"), 300);
    // A kind the bus has no type for is refused by the client's proxy already.
    Value floatValue;
    floatValue.v.vt = VT_R4;
    floatValue.v.fltVal = 1.0f;
    EXPECT_EQ(Put(pPeriod, "Value", floatValue), DISP_E_TYPEMISMATCH);
    pPeriod->Release();
    pBang->Release();
}

TEST_F(RemoteEdgeTest, PinObjectsAskedForAtOnceOrAgainReachTheSamePin) {
    IDispatch* pBang = BlockNamed(pBlocks, "PeriodicBang");
    ASSERT_NE(pBang, nullptr);
    const LONG nParams = GetInt(pBang, "ParamCount");
    const LONG nOutputs = GetInt(pBang, "OutputCount");
    ASSERT_GT(nParams, 0);
    ASSERT_GT(nOutputs, 0);
    // Every parameter and output asked for by several clients at once, each object made on the
    // first ask: each answers for its own pin.
    std::vector<std::future<std::string>> asks;
    for (int nClient = 0; nClient < 4; ++nClient) {
        asks.push_back(std::async(std::launch::async, [&] {
            std::string names;
            for (LONG i = 0; i < nParams; ++i) {
                IDispatch* pParam = Object(pBang, "Param", {Value(i)});
                names += pParam != nullptr ? GetText(pParam, "Name") + ";" : "<none>;";
                if (pParam != nullptr)
                    pParam->Release();
            }
            for (LONG i = 0; i < nOutputs; ++i) {
                IDispatch* pOutput = Object(pBang, "Output", {Value(i)});
                names += pOutput != nullptr ? "output;" : "<none>;";
                if (pOutput != nullptr)
                    pOutput->Release();
            }
            return names;
        }));
    }
    std::vector<std::string> answers;
    for (auto& ask : asks)
        answers.push_back(ask.get());
    EXPECT_EQ(answers[0].find("<none>"), std::string::npos) << answers[0];
    for (const std::string& answer : answers)
        EXPECT_EQ(answer, answers[0]);
    // A value put through one object is read through the object asked for again.
    IDispatch* pFirst = Object(pBang, "Param", {Value(0)});
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Put(pFirst, "Value", Value(250)), S_OK);
    pFirst->Release();
    IDispatch* pAgain = Object(pBang, "Param", {Value(0)});
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(GetInt(pAgain, "Value"), 250);
    pAgain->Release();
    pBang->Release();
}

TEST_F(RemoteEdgeTest, WatchingNeedsAnAdvisedSink) {
    IDispatch* pGreeting = BlockNamed(pBlocks, "Concatenate");
    ASSERT_NE(pGreeting, nullptr);
    IDispatch* pOutput = Object(pGreeting, "Output", {Value(0)});
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(Put(pOutput, "Watch", Value(1)), E_POINTER);
    IConnectionPointContainer* pContainer = nullptr;
    ASSERT_EQ(pSystem->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&pContainer)),
              S_OK);
    IConnectionPoint* pPoint = nullptr;
    EXPECT_EQ(pContainer->FindConnectionPoint(IID_IRemoteSystem, &pPoint), E_NOINTERFACE);
    ASSERT_EQ(pContainer->FindConnectionPoint(IID_IRemoteOutputEvents, &pPoint), S_OK);
    OutputSink sink;
    DWORD dwCookie = 0;
    ASSERT_EQ(pPoint->Advise(&sink, &dwCookie), S_OK);
    EXPECT_EQ(Put(pOutput, "Watch", Value(1)), S_OK);
    EXPECT_EQ(Put(pOutput, "Watch", Value(0)), S_OK);
    EXPECT_EQ(pPoint->Unadvise(dwCookie), S_OK);
    EXPECT_EQ(Put(pOutput, "Watch", Value(1)), E_POINTER) << "after Unadvise";
    pPoint->Release();
    pContainer->Release();
    pOutput->Release();
    pGreeting->Release();
}

TEST_F(RemoteEdgeTest, ATimeOutOfZeroGivesUpOnCommandsButNotOnOpening) {
    ASSERT_EQ(Put(pSystem, "Timeout", Value(0)), S_OK);
    EXPECT_EQ(GetInt(pSystem, "Timeout"), 0);
    // Opening completes inside the main window's handler, before the wait.
    EXPECT_EQ(Method(pSystem, "OpenPatch", {Value(ExamplePath("hello.ztr").c_str())}), S_OK);
    EXPECT_EQ(GetInt(pPatches, "Count"), 2);
    IDispatch* pCurrent = Object(pPatches, "Current");
    ASSERT_NE(pCurrent, nullptr);
    // The lock is carried out after the request gave up.
    EXPECT_EQ(Method(pCurrent, "Lock"), E_FAIL);
    ASSERT_EQ(Put(pSystem, "Timeout", Value(30000)), S_OK);
    HRESULT hr = E_FAIL;
    for (int i = 0; i < 100 && hr != S_OK; ++i) {
        hr = Method(pCurrent, "Unlock");
        if (hr != S_OK)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(hr, S_OK) << "the patch was locked after all, and unlocks";
    pCurrent->Release();
}

TEST_F(RemoteEdgeTest, TwoClientsOfOneSystemEachGetTheirOwnOutcome) {
    IDispatch* pSecond = CreateSystem();
    ASSERT_NE(pSecond, nullptr);
    IDispatch* pSecondPatches = Object(pSecond, "Patches");
    ASSERT_NE(pSecondPatches, nullptr);
    EXPECT_EQ(GetInt(pSecondPatches, "Count"), 1) << "both clients see the one system object";
    // A lock that completes on the patch thread, while the other client's open fails at once:
    // neither may be handed the other's outcome.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto lock = std::async(std::launch::async, [&] { return Method(pPatch, "Lock"); });
        HRESULT hrOpen = S_OK;
        Call(pSecondPatches, "Add", DISPATCH_METHOD, {Value("/no/such/patch.ztr")}, &hrOpen);
        EXPECT_EQ(hrOpen, E_FAIL);
        EXPECT_EQ(lock.get(), S_OK);
        auto unlock = std::async(std::launch::async, [&] { return Method(pPatch, "Unlock"); });
        Call(pSecondPatches, "Add", DISPATCH_METHOD, {Value("/no/such/patch.ztr")}, &hrOpen);
        EXPECT_EQ(hrOpen, E_FAIL);
        EXPECT_EQ(unlock.get(), S_OK);
    }
    pSecondPatches->Release();
    pSecond->Release();
    EXPECT_FALSE(ServerNames(SessionBus().Address()).empty()) << "the first client still holds it";
}

}  // namespace
}  // namespace remotetest
