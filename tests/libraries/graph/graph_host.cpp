#include "graph_host.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>

namespace graphtest {

namespace {

constexpr DWORD_PTR kManagerCookie = 0x3A;
constexpr DWORD_PTR kSchedulerCookie = 0x5C;

}  // namespace

STDMETHODIMP TimerScheduler::SetMultimediaTimer(DWORD_PTR dwCookie, UINT uDelay, UINT uResolution,
                                                ZTR_TimerCallback lpTimerCallback, DWORD_PTR dwUser,
                                                UINT fuEvent, UINT uInitialDelay, UINT* puTimerId) {
    m_callback = lpTimerCallback;
    m_user = dwUser;
    m_delay = uDelay;
    m_running = m_next++;
    Note("SetMultimediaTimer", dwCookie,
         {std::to_string(uDelay), std::to_string(uResolution), std::to_string(fuEvent),
          std::to_string(uInitialDelay)});
    if (puTimerId != nullptr)
        *puTimerId = m_running;
    return S_OK;
}

STDMETHODIMP TimerScheduler::KillMultimediaTimer(DWORD_PTR dwCookie, UINT uTimerId) {
    if (uTimerId == m_running)
        m_running = 0;
    return Note("KillMultimediaTimer", dwCookie, {std::to_string(uTimerId)});
}

HRESULT TimerScheduler::IsBlockStarted(DWORD_PTR /*dwCookie*/, BOOL* pb) {
    *pb = started;
    return S_OK;
}

bool TimerScheduler::Fire(int n) {
    if (m_running == 0 || m_callback == nullptr)
        return false;
    for (int i = 0; i < n; ++i)
        m_callback(m_running, 0, m_user, 0, 0);
    return true;
}

GraphHost::GraphHost(REFCLSID clsid) : m_block(gentest::CreateBlock(clsid)) {
    scheduler.SetBlock(m_block.get());
}

GraphHost::~GraphHost() {
    Disconnect();
}

void GraphHost::Connect() {
    ASSERT_EQ(m_block->ConnectToManager(static_cast<IZontaraManager*>(&manager), kManagerCookie),
              S_OK);
    ASSERT_EQ(
        m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kSchedulerCookie),
        S_OK);
    manager.ClearCalls();
    m_connected = true;
}

void GraphHost::Disconnect() {
    if (!m_connected)
        return;
    m_block->DisconnectFromScheduler();
    m_block->DisconnectFromManager();
    m_connected = false;
}

HRESULT GraphHost::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return m_block->SetParam(ID, &v);
}

HRESULT GraphHost::SetDouble(int ID, double value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = value;
    return m_block->SetParam(ID, &v);
}

HRESULT GraphHost::SetText(int ID, const std::string& text) {
    std::string copy = text;
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_STRING_CAST;
    v.value.pch = copy.data();
    return m_block->SetParam(ID, &v);
}

HRESULT GraphHost::Command(int ID) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_NO_CAST;
    return m_block->SetParam(ID, &v);
}

int GraphHost::GetInt(int ID) {
    ZTR_PARAM_VALUE v{};
    EXPECT_EQ(m_block->GetParam(ID, &v), S_OK) << "parameter " << ID;
    return v.value.i;
}

double GraphHost::GetDouble(int ID) {
    ZTR_PARAM_VALUE v{};
    EXPECT_EQ(m_block->GetParam(ID, &v), S_OK) << "parameter " << ID;
    return v.value.d;
}

std::string GraphHost::GetText(int ID) {
    ZTR_PARAM_VALUE v{};
    EXPECT_EQ(m_block->GetParam(ID, &v), S_OK) << "parameter " << ID;
    return v.value.pch != nullptr ? v.value.pch : "";
}

QWidget* GraphWindow() {
    QApplication::processEvents();
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "ZtrGraphWnd")
            found = top;
    }
    return found;
}

QImage Grab(QWidget* window) {
    QApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void SaveShot(const QImage& image, const std::string& name) {
#ifdef ZTR_SCREENSHOT_DIR
    QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR));
    image.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + QString::fromStdString(name) + ".png");
#else
    (void)image;
    (void)name;
#endif
}

}  // namespace graphtest
