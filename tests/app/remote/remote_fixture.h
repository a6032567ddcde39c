// A remote-control test: a private session bus for the whole run, the server registered once,
// COM initialised, and the server gone again after each test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "remote_session.h"
#include "zontara/app/remote/remote_ids.h"
#include "zontara/core/channel_watch.h"

namespace remotetest {

// The run's bus, made before anything in the process reaches for a session bus.
PrivateBus& SessionBus();

class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The system object through out-of-process activation; nullptr on failure (reported).
    IDispatch* CreateSystem();
};

// A client with hello.ztr open through the remote interface, its delayed quit put off so that
// the program stays for the test.
class RemoteHelloTest : public RemoteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    IDispatch* pSystem = nullptr;
    IDispatch* pPatches = nullptr;
    IDispatch* pPatch = nullptr;
    IDispatch* pBlocks = nullptr;
};

// The bus name of the one server on the run's bus; empty when there is none.
std::string ServerName();
// The object path of a remote object as the bus gives it out, from a gdbus call's reply such as
// "(objectpath '/Zontara/RemoteSystem/Patch0',)".
std::string PathIn(const std::string& reply);
// A gdbus call to the server: its reply, or the error it printed.
std::string BusCall(const std::string& path, const std::string& method,
                    const std::string& args = "");

// A client's sink: keeps the texts of the values it is handed.
class OutputSink final : public IRemoteOutputEvents {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_nRefs; }
    STDMETHODIMP OnOutput(IDispatch* pOutput, IDispatch* pData) override;

    // Waits until n values have come; false after 10 s.
    bool WaitFor(std::size_t n);
    std::vector<std::string> Values();
    ULONG RefCount() const { return m_nRefs.load(); }

private:
    std::atomic<ULONG> m_nRefs{0};
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_values;
};

}  // namespace remotetest
