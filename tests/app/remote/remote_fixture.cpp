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
