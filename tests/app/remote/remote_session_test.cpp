// A client in another process runs hello.ztr through the program's remote control: activation
// starts the program hidden, the client opens, locks and starts the patch, changes a parameter of
// the counter while it runs, receives the greetings as events, stops and unlocks it, and its last
// release ends the program.
#include <chrono>
#include <thread>

#include "platform/connection_point.h"
#include "remote_fixture.h"

namespace remotetest {
namespace {

using RemoteSessionTest = RemoteTest;

TEST_F(RemoteSessionTest, AClientRunsAPatchAndItsLastReleaseEndsTheProgram) {
    ASSERT_TRUE(ServerNames(SessionBus().Address()).empty());
    IDispatch* pSystem = CreateSystem();
    ASSERT_NE(pSystem, nullptr);
    ASSERT_EQ(ServerNames(SessionBus().Address()).size(), 1u) << "activation started the program";

    IDispatch* pPatches = Object(pSystem, "Patches");
    ASSERT_NE(pPatches, nullptr);
    IDispatch* pPatch = Object(pPatches, "Add", {Value(ExamplePath("hello.ztr").c_str())});
    ASSERT_NE(pPatch, nullptr);
    EXPECT_EQ(GetInt(pPatches, "Count"), 1);
    EXPECT_EQ(Method(pSystem, "Message", {Value("a line from the client")}), S_OK);
    IDispatch* pBlocks = Object(pPatch, "Blocks");
    ASSERT_NE(pBlocks, nullptr);
    EXPECT_EQ(GetInt(pBlocks, "Count"), 7);
    IDispatch* pCounter = BlockNamed(pBlocks, "TimingInfo");
    IDispatch* pGreeting = BlockNamed(pBlocks, "Concatenate");
    IDispatch* pDelay = BlockNamed(pBlocks, "TimeDelay");
    ASSERT_TRUE(pCounter != nullptr && pGreeting != nullptr && pDelay != nullptr);

    // Before the lock the delayed quit is put off, a design-time change.
    IDispatch* pDelayTime = Object(pDelay, "Param", {Value(0)});
    ASSERT_EQ(Put(pDelayTime, "Value", Value(60000)), S_OK);
    EXPECT_EQ(GetInt(pDelayTime, "Value"), 60000);

    ASSERT_EQ(Method(pPatch, "Lock"), S_OK);
    EXPECT_EQ(GetInt(pPatch, "IsLocked"), 1);
    ASSERT_EQ(Method(pPatch, "Start"), S_OK);
    EXPECT_EQ(GetInt(pPatch, "IsRunning"), 1);

    // The counter's data rate (its first system parameter) changes while it runs; the scheduler
    // applies it between passes.
    const LONG nParams = GetInt(pCounter, "ParamCount");
    ASSERT_GE(nParams, 4);
    IDispatch* pRate = Object(pCounter, "Param", {Value(nParams - 4)});
    ASSERT_NE(pRate, nullptr);
    ASSERT_EQ(Put(pRate, "Value", Value(250)), S_OK);
    LONG nRate = -1;
    for (int i = 0; i < 100 && nRate != 250; ++i) {
        nRate = GetInt(pRate, "Value");
        if (nRate != 250)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(nRate, 250);

    // Watching the greeting's output: its texts come to the client's sink.
    OutputSink sink;
    IConnectionPointContainer* pContainer = nullptr;
    ASSERT_EQ(pSystem->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&pContainer)),
              S_OK);
    IConnectionPoint* pPoint = nullptr;
    ASSERT_EQ(pContainer->FindConnectionPoint(IID_IRemoteOutputEvents, &pPoint), S_OK);
    DWORD dwCookie = 0;
    ASSERT_EQ(pPoint->Advise(&sink, &dwCookie), S_OK);
    IDispatch* pOutput = Object(pGreeting, "Output", {Value(0)});
    ASSERT_NE(pOutput, nullptr);
    ASSERT_EQ(Put(pOutput, "Watch", Value(1)), S_OK);
    EXPECT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(Put(pOutput, "Watch", Value(0)), S_OK);
    EXPECT_EQ(pPoint->Unadvise(dwCookie), S_OK);
    const std::vector<std::string> values = sink.Values();
    ASSERT_GE(values.size(), 2u);
    for (const std::string& value : values)
        EXPECT_EQ(value.rfind("Hello from Zontara, tick ", 0), 0u) << value;

    EXPECT_EQ(Method(pPatch, "Stop"), S_OK);
    EXPECT_EQ(GetInt(pPatch, "IsRunning"), 0);
    EXPECT_EQ(Method(pPatch, "Unlock"), S_OK);
    EXPECT_EQ(GetInt(pPatch, "IsLocked"), 0);

    for (IUnknown* pObject :
         std::initializer_list<IUnknown*>{pOutput, pPoint, pContainer, pRate, pDelayTime, pCounter,
                                          pGreeting, pDelay, pBlocks, pPatch, pPatches})
        pObject->Release();
    EXPECT_EQ(sink.RefCount(), 0u) << "the proxy let go of the sink";
    EXPECT_FALSE(ServerNames(SessionBus().Address()).empty()) << "the client still holds it";
    pSystem->Release();
    EXPECT_TRUE(WaitUntilServerGone(SessionBus().Address()));
}

}  // namespace
}  // namespace remotetest
