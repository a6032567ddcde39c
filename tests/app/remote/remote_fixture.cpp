#include "remote_fixture.h"

#include <chrono>

#include "platform/com.h"
#include "zontara/core/manager_remote_control.h"

namespace remotetest {

PrivateBus& SessionBus() {
    static PrivateBus bus;
    return bus;
}

void RemoteTest::SetUp() {
    ASSERT_TRUE(SessionBus().IsRunning()) << "dbus-daemon could not be started";
    static std::string registrationError = [] {
        std::string error;
        RegisterServer(&error);
        return error;
    }();
    ASSERT_EQ(registrationError, "");
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
}

void RemoteTest::TearDown() {
    // A test that failed half-way leaves its server running: it is asked to go.
    if (!ServerNames(SessionBus().Address()).empty()) {
        for (const std::string& name : ServerNames(SessionBus().Address()))
            RunCommand("gdbus call --session --dest " + name +
                       " --object-path /Zontara/RemoteSystem"
                       " --method Zontara.IRemoteSystem.Quit >/dev/null 2>&1");
        WaitUntilServerGone(SessionBus().Address());
    }
    CoUninitialize();
}

IDispatch* RemoteTest::CreateSystem() {
    IDispatch* pSystem = nullptr;
    const HRESULT hr = CoCreateInstance(CLSID_ZontaraRemoteSystem, nullptr, CLSCTX_LOCAL_SERVER,
                                        IID_IDispatch, reinterpret_cast<void**>(&pSystem));
    EXPECT_EQ(hr, S_OK);
    return SUCCEEDED(hr) ? pSystem : nullptr;
}

void RemoteHelloTest::SetUp() {
    RemoteTest::SetUp();
    if (HasFatalFailure())
        return;
    pSystem = CreateSystem();
    ASSERT_NE(pSystem, nullptr);
    pPatches = Object(pSystem, "Patches");
    ASSERT_NE(pPatches, nullptr);
    pPatch = Object(pPatches, "Add", {Value(ExamplePath("hello.ztr").c_str())});
    ASSERT_NE(pPatch, nullptr);
    pBlocks = Object(pPatch, "Blocks");
    ASSERT_NE(pBlocks, nullptr);
    // The example's delayed quit must not end the program during a test.
    IDispatch* pDelay = BlockNamed(pBlocks, "TimeDelay");
    ASSERT_NE(pDelay, nullptr);
    IDispatch* pDelayTime = Object(pDelay, "Param", {Value(0)});
    ASSERT_EQ(Put(pDelayTime, "Value", Value(600000)), S_OK);
    pDelayTime->Release();
    pDelay->Release();
}

void RemoteHelloTest::TearDown() {
    for (IDispatch* pObject : {pBlocks, pPatch, pPatches, pSystem})
        if (pObject != nullptr)
            pObject->Release();
    if (pSystem != nullptr) {
        EXPECT_TRUE(WaitUntilServerGone(SessionBus().Address()));
    }
    RemoteTest::TearDown();
}

std::string ServerName() {
    const std::vector<std::string> names = ServerNames(SessionBus().Address());
    return names.empty() ? std::string() : names.front();
}

std::string PathIn(const std::string& reply) {
    const std::size_t begin = reply.find("'/");
    const std::size_t end = begin == std::string::npos ? begin : reply.find('\'', begin + 1);
    return end == std::string::npos ? std::string() : reply.substr(begin + 1, end - begin - 1);
}

std::string BusCall(const std::string& path, const std::string& method, const std::string& args) {
    return RunCommand("gdbus call --session --dest " + ServerName() + " --object-path " + path +
                      " --method Zontara." + method + " " + args + " 2>&1");
}

STDMETHODIMP OutputSink::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IRemoteOutputEvents) {
        *ppv = static_cast<IRemoteOutputEvents*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP OutputSink::OnOutput(IDispatch* pOutput, IDispatch* pData) {
    HRESULT hr = S_OK;
    const std::string text = Call(pData, "value", DISPATCH_PROPERTYGET, {}, &hr).Text();
    // The output object travels too: it is the one being watched.
    const LONG index =
        pOutput != nullptr ? Call(pOutput, "Index", DISPATCH_PROPERTYGET, {}, &hr).Int() : -1;
    {
        std::lock_guard lock(m_mutex);
        m_values.push_back(index == 0 ? text : "(unexpected output)");
    }
    m_arrived.notify_all();
    return S_OK;
}

bool OutputSink::WaitFor(std::size_t n) {
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_values.size() >= n; });
}

std::vector<std::string> OutputSink::Values() {
    std::lock_guard lock(m_mutex);
    return m_values;
}

}  // namespace remotetest
