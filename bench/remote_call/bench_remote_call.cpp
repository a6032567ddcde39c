// A client's read of a block parameter in the running program (IDispatch::Invoke on the proxy:
// one call over the session bus, served on the program's GUI thread) against the bare round trip
// of org.freedesktop.DBus.Peer.Ping to the same program, both through the same private bus.
#include <benchmark/benchmark.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bstr.h"
#include "platform/com.h"
#include "remote_session.h"
#include "temp_folder.h"
#include "zontara/core/manager_remote_control.h"

namespace {

using namespace remotetest;

struct Session {
    IDispatch* pSystem = nullptr;
    IDispatch* pParam = nullptr;
    DISPID valueId = DISPID_UNKNOWN;
    std::string serverName;
};

Session* g_pSession = nullptr;

void ReadParameter(benchmark::State& state) {
    DISPPARAMS none{};
    for (auto _ : state) {
        VARIANT value;
        VariantInit(&value);
        const HRESULT hr =
            g_pSession->pParam->Invoke(g_pSession->valueId, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                       &none, &value, nullptr, nullptr);
        if (FAILED(hr) || value.vt != VT_I4)
            state.SkipWithError("the parameter could not be read");
        benchmark::DoNotOptimize(value.lVal);
    }
}
BENCHMARK(ReadParameter)->Name("remote call: read a parameter")->UseRealTime();

void PingServer(benchmark::State& state) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QString::fromStdString(g_pSession->serverName), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    for (auto _ : state) {
        const QDBusMessage reply = bus.call(ping);
        if (reply.type() != QDBusMessage::ReplyMessage)
            state.SkipWithError("no reply to the ping");
    }
}
BENCHMARK(PingServer)->Name("bare D-Bus ping of the same program")->UseRealTime();

bool StartSession(Session* pSession, std::string* pError) {
    if (SUCCEEDED(CoCreateInstance(CLSID_ZontaraRemoteSystem, nullptr, CLSCTX_LOCAL_SERVER,
                                   IID_IDispatch, reinterpret_cast<void**>(&pSession->pSystem))) &&
        !ServerNames(std::getenv("DBUS_SESSION_BUS_ADDRESS")).empty()) {
        pSession->serverName = ServerNames(std::getenv("DBUS_SESSION_BUS_ADDRESS")).front();
    } else {
        *pError = "the program could not be activated";
        return false;
    }
    IDispatch* pPatches = Object(pSession->pSystem, "Patches");
    IDispatch* pPatch = pPatches != nullptr
                            ? Object(pPatches, "Add", {Value(ExamplePath("hello.ztr").c_str())})
                            : nullptr;
    IDispatch* pBlocks = pPatch != nullptr ? Object(pPatch, "Blocks") : nullptr;
    IDispatch* pBang = pBlocks != nullptr ? BlockNamed(pBlocks, "PeriodicBang") : nullptr;
    pSession->pParam = pBang != nullptr ? Object(pBang, "Param", {Value(0)}) : nullptr;
    for (IDispatch* pObject : {pBang, pBlocks, pPatch, pPatches})
        if (pObject != nullptr)
            pObject->Release();
    if (pSession->pParam == nullptr) {
        *pError = "hello.ztr could not be opened";
        return false;
    }
    BSTR name = ztr::BstrFromUtf8("Value");
    pSession->pParam->GetIDsOfNames(IID_NULL, &name, 1, 0, &pSession->valueId);
    SysFreeString(name);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A registry of the run's own, removed when it ends.
    if (std::getenv("ZONTARA_REGISTRY") == nullptr)
        setenv("ZONTARA_REGISTRY", tempfolder::OwnTempFolder("ztr-bench-remote").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PrivateBus bus;
    std::string error;
    if (!bus.IsRunning() || !RegisterServer(&error) ||
        FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        std::fprintf(stderr, "bench_remote_call: set-up failed: %s\n", error.c_str());
        return 1;
    }
    Session session;
    if (!StartSession(&session, &error)) {
        std::fprintf(stderr, "bench_remote_call: %s\n", error.c_str());
        return 1;
    }
    g_pSession = &session;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session.pParam->Release();
    session.pSystem->Release();
    WaitUntilServerGone(bus.Address());
    return 0;
}
