#include "manager_test_support.h"

#include <dlfcn.h>

#include <gmock/gmock.h>
#include <QtCore/QCoreApplication>

#include <chrono>
#include <ostream>

#include "platform/com.h"
#include "probe_ids.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"

namespace mgrtest {

using namespace std::chrono_literals;

namespace {

bool OnGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void Pump() {
    QCoreApplication::processEvents();
}

void PrintTo(const Notice& notice, std::ostream* os) {
    *os << "{WM_APP+" << static_cast<int>(notice.message) - static_cast<int>(WM_APP) << ", "
        << notice.wParam << ", " << notice.lParam << (notice.onGuiThread ? ", GUI}" : ", off-GUI}");
}

// ---- Editor side
// ---------------------------------------------------------------------------------

LRESULT ViewWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m_mutex);
    m_notices.push_back({message, wParam, lParam, OnGuiThread()});
    return 0;
}

std::vector<Notice> ViewWindow::Notices() const {
    std::lock_guard lock(m_mutex);
    return m_notices;
}

std::size_t ViewWindow::Count() const {
    std::lock_guard lock(m_mutex);
    return m_notices.size();
}

void ViewWindow::Clear() {
    std::lock_guard lock(m_mutex);
    m_notices.clear();
}

void FakeBlockDialog::EnableParam(int nParamID, BOOL bEnable) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("EnableParam(" + std::to_string(nParamID) + "," + std::to_string(bEnable) +
                      ")");
}

void FakeBlockDialog::EnableApply(BOOL bEnable) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("EnableApply(" + std::to_string(bEnable) + ")");
}

std::vector<std::string> FakeBlockDialog::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeBlockView::Record(std::string call) {
    if (!OnGuiThread()) {
        call += " off-GUI";
    }
    BlockView::Record(std::move(call));
}

// ---- Application side --------------------------------------------------------------------------

// ---- The fixture
// ---------------------------------------------------------------------------------

void ManagerWithProbe::SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "core_manager_test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    // The probe library registers itself as every plug-in does (the registration tool starts COM
    // around it).
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    void* library = dlopen(ZTR_PROBE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto registerServer =
        reinterpret_cast<PFN_DllRegisterServer>(dlsym(library, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    EXPECT_EQ(registerServer(), S_OK);
    dlclose(library);
    CoUninitialize();
}

void ManagerWithProbe::SetUp() {
    m_patchView.window = m_window.Hwnd();
    m_blockView.dialog = &m_dialog;
    m_host.expectedPatch = &m_patchView;
    m_manager.SetHost(&m_host);
    ASSERT_TRUE(m_manager.Initialize(&m_bar));
    ASSERT_NE(m_manager.GetLibraryTree(), nullptr);
    m_pType = m_manager.GetLibraryTree()->FindBlockType(CLSID_ManagerProbe);
    ASSERT_NE(m_pType, nullptr);
    m_pInstance = m_pType->CreateInstance(nullptr, &m_blockView, TRUE);
    ASSERT_NE(m_pInstance, nullptr);
    ASSERT_EQ(m_pInstance->ConnectToManager(&m_manager, static_cast<IUnknown*>(&m_manager)), S_OK);
    // The block shows its first icon as it connects.
    EXPECT_THAT(m_blockView.Calls(), ::testing::ElementsAre("SetIcon(0)"));
    m_blockView.ClearCalls();
    m_bar.Clear();
}

void ManagerWithProbe::TearDown() {
    if (m_pItf != nullptr) {
        m_pItf->Release();
    }
    if (m_pInstance != nullptr) {
        EXPECT_EQ(m_pInstance->DisconnectFromManager(), S_OK);
        EXPECT_TRUE(m_pType->DeleteInstance(m_pInstance));
    }
    m_manager.Uninitialize();
    Pump();
}

HRESULT ManagerWithProbe::Command(const std::string& command) {
    std::string text = command;
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_STRING_CAST;
    value.value.pch = text.data();
    return m_pInstance->GetBlock()->SetParam(kProbeCommand, &value);
}

IZontaraManager* ManagerWithProbe::ManagerItf() {
    if (m_pItf == nullptr) {
        EXPECT_EQ(m_manager.QueryInterface(IID_IZontaraManager, reinterpret_cast<void**>(&m_pItf)),
                  S_OK);
    }
    return m_pItf;
}

}  // namespace mgrtest
