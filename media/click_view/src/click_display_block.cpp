#include "media/click_view/click_display_block.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"

namespace ztr::clickview {

namespace {

constexpr DWORD kWaitForGui = 1;
constexpr auto kSetupTimeout = std::chrono::milliseconds(1000);
constexpr DWORD kSelectionOffset = kZtrWndSettingsStoredSize;

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

CClickDisplayBlock::CClickDisplayBlock(const CLSID* pCLSID, ClickDisplayIdentity identity)
    : IPLBlock(pCLSID),
      m_identity(identity),
      m_window(this, identity.windowClass, identity.iconPath) {}

CClickDisplayBlock::~CClickDisplayBlock() = default;

void CClickDisplayBlock::SetClickTypeValue(int value) {
    m_clickType = value;
    m_window.Selection().SetClickType(value == 1 ? ClickType::Rectangle : ClickType::Point);
}

void CClickDisplayBlock::SetInterpolationValue(int value) {
    m_interpolation = value;
    if (value >= IPL_INTER_NN && value <= IPL_INTER_CUBIC) {
        m_iplCode = value;
    }
}

bool CClickDisplayBlock::MinimizeWithGUI() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings.bMinimizeWithGUI != FALSE;
}

void CClickDisplayBlock::SetMinimizeWithGUI(bool minimize) {
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        m_settings.bMinimizeWithGUI = minimize ? TRUE : FALSE;
    }
    m_window.SetMinimizeWithGUI(minimize ? TRUE : FALSE);
}

CZtrWndSettings CClickDisplayBlock::CurrentSettings() {
    if (OnGuiThread()) {
        CZtrWndSettings live;
        m_window.GetSettings(&live);
        KeepSettings(live);
        return live;
    }
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

void CClickDisplayBlock::KeepSettings(const CZtrWndSettings& settings) {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_settings = settings;
}

STDMETHODIMP CClickDisplayBlock::Init() {
    CIplErrorCheck check(this);
    const void* input = GetInputInitData(0);
    if (input == nullptr) {
        PrintError("%s::Init -- An error occurred while getting the input init data.\n",
                   m_identity.blockClass);
        return E_FAIL;
    }
    m_format = ZtrImageInitDataFromBytes(input);
    const ClickType type = m_clickType == 1 ? ClickType::Rectangle : ClickType::Point;
    m_window.Selection().SetClickType(type);
    // The manager is asked here, on the scheduler thread, so the set-up on the GUI thread waits
    // for nobody.
    m_title = GetLabel();
    m_parent = GetParentHWND();
    m_visible = !IsBlockActivationSupported() || GetBlockActivation();
    {
        std::lock_guard<std::mutex> lock(m_setupLock);
        m_setupFinished = false;
        m_setupResult = FALSE;
    }
    InvokeGUICallback(&CClickDisplayBlock::SetupOnGui, reinterpret_cast<DWORD_PTR>(this), 0);

    // An integer matrix of 2 columns: one row for a point, two for a rectangle.
    BYTE shape[12];
    ztr::le::StoreI32(shape, 0);
    ztr::le::StoreI32(shape + 4, type == ClickType::Rectangle ? 2 : 1);
    ztr::le::StoreI32(shape + 8, 2);
    SetOutputInitData(0, shape);
    m_window.Selection().ForgetNew();
    return S_OK;
}

void CClickDisplayBlock::SetupOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CClickDisplayBlock*>(self);
    BOOL result = FALSE;
    if (!block->m_window.IsCreated()) {
        CZtrWndSettings settings = block->CurrentSettings();
        settings.bVisible = block->m_visible ? TRUE : FALSE;
        block->m_window.SetSettings(&settings);
    }
    result = block->m_window.Setup(block->m_format, block->m_title, block->m_parent);
    {
        std::lock_guard<std::mutex> lock(block->m_setupLock);
        block->m_setupFinished = true;
        block->m_setupResult = result;
    }
    block->m_setupDone.notify_all();
}

STDMETHODIMP CClickDisplayBlock::Check() {
    bool ready = false;
    {
        std::unique_lock<std::mutex> lock(m_setupLock);
        m_setupDone.wait_for(lock, kSetupTimeout, [this] { return m_setupFinished; });
        ready = m_setupFinished && m_setupResult != FALSE;
    }
    if (!ready) {
        Printf(ZTRM_ERROR_LEVEL, "Can't initialize image window.");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CClickDisplayBlock::Start() {
    m_window.Selection().ForgetNew();
    return S_OK;
}

STDMETHODIMP CClickDisplayBlock::Execute(DWORD /*dwFlags*/, DWORD /*dwCounter*/) {
    CIplErrorCheck check(this);
    if (IsBlockActivationSupported() && !GetBlockActivation()) {
        return S_OK;
    }
    auto* frame = static_cast<IDTImage*>(LockInput(0));
    if (frame == nullptr) {
        PrintError("%s::Execute -- An error occurred while locking the input.\n",
                   m_identity.blockClass);
        UnlockInput(0);
        return E_FAIL;
    }
    m_window.ShowImage(frame, m_iplCode);
    UnlockInput(0);

    Selection selection{};
    const bool fresh = m_window.Selection().TakeNew(&selection);
    if (!fresh && !m_continuous) {
        return S_OK;
    }
    auto* out = static_cast<IDTMatrix*>(LockOutput(0));
    if (out == nullptr) {
        PrintError("%s::Execute -- An error occurred while locking the output.\n",
                   m_identity.blockClass);
        UnlockOutput(0);
        return E_FAIL;
    }
    out->SetIntValue(0, 0, selection[0]);
    out->SetIntValue(0, 1, selection[1]);
    if (m_clickType == 1) {
        out->SetIntValue(1, 0, selection[2]);
        out->SetIntValue(1, 1, selection[3]);
    }
    UnlockOutput(0);
    return S_OK;
}

STDMETHODIMP CClickDisplayBlock::Done() {
    if (OnGuiThread() || !IsConnectedToScheduler()) {
        DestroyOnGui(reinterpret_cast<DWORD_PTR>(this));
    } else {
        InvokeGUICallback(&CClickDisplayBlock::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this),
                          kWaitForGui);
    }
    return S_OK;
}

void CClickDisplayBlock::DestroyOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CClickDisplayBlock*>(self);
    // The place and the options the user gave the window stay with the block.
    block->CurrentSettings();
    block->m_window.Destroy();
}

STDMETHODIMP CClickDisplayBlock::OnActivationChange(BOOL bActive) {
    m_window.Show(bActive);
    return S_OK;
}

STDMETHODIMP CClickDisplayBlock::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = kClickDisplayPrivateDataSize;
    return S_OK;
}

STDMETHODIMP CClickDisplayBlock::SavePrivateData(void* pData) {
    if (pData == nullptr) {
        return E_POINTER;
    }
    auto* out = static_cast<BYTE*>(pData);
    StoreZtrWndSettings(CurrentSettings(), out);
    const Selection selection = m_window.Selection().Current();
    for (std::size_t i = 0; i < selection.size(); ++i) {
        ztr::le::StoreI32(out + kSelectionOffset + 4 * i, selection[i]);
    }
    return S_OK;
}

STDMETHODIMP CClickDisplayBlock::LoadPrivateData(DWORD dwSize, void* pData) {
    if (pData == nullptr && dwSize != 0) {
        return E_POINTER;
    }
    // A shorter record overwrites the front of the current one; a longer one is cut.
    BYTE record[kClickDisplayPrivateDataSize];
    SavePrivateData(record);
    std::memcpy(record, pData, std::min(dwSize, kClickDisplayPrivateDataSize));
    CZtrWndSettings settings = CurrentSettings();
    LoadZtrWndSettings(record, kZtrWndSettingsStoredSize, &settings);
    KeepSettings(settings);
    if (!m_window.IsCreated()) {
        m_window.SetSettings(&settings);
    }
    Selection selection{};
    for (std::size_t i = 0; i < selection.size(); ++i) {
        selection[i] = ztr::le::LoadI32(record + kSelectionOffset + 4 * i);
    }
    m_window.Selection().Restore(selection);
    m_window.Invalidate();
    return S_OK;
}

void CClickDisplayBlock::ReportWindowError(const char* text) {
    if (IsConnectedToManager()) {
        Printf(ZTRM_ERROR_LEVEL, "%s", text);
    }
}

void CClickDisplayBlock::WindowClosed() {
    if (IsConnectedToManager()) {
        SetBlockActivation(FALSE);
    }
}

void CClickDisplayBlock::PrivateDataChanged() {
    CurrentSettings();
    if (IsConnectedToManager()) {
        NotifyPrivateDataChange();
    }
}

}  // namespace ztr::clickview
