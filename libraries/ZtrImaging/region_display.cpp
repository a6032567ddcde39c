#include "region_display.h"

#include <cstdlib>

namespace {

using ztr::imaging::CRectRegionDisplayWnd;
using ztr::imaging::DisplayRecord;

constexpr int kInput = 0;
constexpr int kOutput = 0;
// InvokeGUICallback: wait until the GUI thread has run the call-back.
constexpr DWORD kWaitForGui = 1;
constexpr int kShownIcon = 0;
constexpr int kHiddenIcon = 1;

}  // namespace

CRectRegionDisplay::CRectRegionDisplay() {
    m_dwPrivateDataSize = ztr::imaging::kDisplayRecordSize;
}

CRectRegionDisplay::~CRectRegionDisplay() = default;

HRESULT CRectRegionDisplay::SetInterpolation(int value) {
    if (value < 0 || value > 2)
        return E_FAIL;
    m_interpolation.store(value);
    return S_OK;
}

HRESULT CRectRegionDisplay::SetType(int value) {
    if (value < 0 || value > 1)
        return E_FAIL;
    m_type.store(value);
    return S_OK;
}

HRESULT CRectRegionDisplay::OnParamChanged(int ID) {
    if (ID == kShowHide)
        ToggleShow();
    return S_OK;
}

void CRectRegionDisplay::ShowCommandState(bool shown) {
    ZTR_PARAM_INFO& command = m_BlockInfo.pParam[kShowHide];
    std::free(command.pchName);
    command.pchName = ztr::oldsdk::CopyText(shown ? "Hide window" : "Show window");
}

void CRectRegionDisplay::ToggleShow() {
    const bool shown = m_window.IsShown();
    ShowCommandState(!shown);
    SetIcon(shown ? kHiddenIcon : kShownIcon);
    NotifyParamChange(kShowHide);
    NotifyPrivateDataChange();
    // Hides or shows the window where there is one (from Init to Done).
    m_window.SetShown(!shown);
}

STDMETHODIMP CRectRegionDisplay::Init() {
    CIplErrorCheck check(this);
    m_window.ClearPickState();
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, kInput, &m_input))
        return E_FAIL;
    char label[257] = "";
    GetLabel(label, 256);
    m_title = label;
    m_parent = nullptr;
    GetParentHWND(&m_parent);
    m_windowMade = false;
    // The output's shape follows "Type" as it is now, for the whole run.
    m_rectangles = m_type.load() == 1;
    // Qt makes and changes widgets on the GUI thread only.
    InvokeGUICallback(&CRectRegionDisplay::CreateOnGui, reinterpret_cast<DWORD_PTR>(this),
                      kWaitForGui);
    if (!m_windowMade)
        return E_FAIL;
    ZTR_MATRIX_INIT_DATA pick{FALSE, m_rectangles ? 2 : 1, 2};
    SetOutputInitData(kOutput, &pick);
    return S_OK;
}

void CRectRegionDisplay::CreateOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CRectRegionDisplay*>(self);
    block->m_windowMade = block->m_window.Create(block->m_input, block->m_title, block->m_parent,
                                                 block->m_rectangles);
}

STDMETHODIMP CRectRegionDisplay::Start() {
    IPLBlock::Start();
    m_window.ClearPickState();
    return S_OK;
}

HRESULT CRectRegionDisplay::OnExecute() {
    CIplErrorCheck check(this);
    if (!m_window.IsShown())
        return S_OK;
    void* object = nullptr;
    if (FAILED(LockInput(kInput, &object)) || object == nullptr) {
        UnlockInput(kInput);
        return E_FAIL;
    }
    auto* frame = static_cast<IDTImage*>(static_cast<IZontaraDatatype*>(object));
    void* image = nullptr;
    if (FAILED(frame->GetIplImage(&image)) || image == nullptr) {
        UnlockInput(kInput);
        return E_FAIL;
    }
    // The window's buffers are made for the format Init read: a frame of another is not shown.
    if (!m_formatWatch.Accept(*this, ztr::imaging::CFormatWatch::Pin::Input, kInput,
                              *static_cast<IplImage*>(image), m_input)) {
        UnlockInput(kInput);
        return S_OK;
    }
    const CRectRegionDisplayWnd::Frame shown = m_window.ShowFrame(frame, m_interpolation.load());
    UnlockInput(kInput);
    if (shown != CRectRegionDisplayWnd::Frame::Shown)
        return S_OK;

    std::array<std::int32_t, 4> pick{};
    if (!m_window.TakeNewPick(&pick))
        return S_OK;
    void* output = nullptr;
    if (FAILED(LockOutput(kOutput, &output)) || output == nullptr) {
        UnlockOutput(kOutput);
        return E_FAIL;
    }
    auto* matrix = static_cast<IDTMatrix*>(output);
    matrix->SetIntValue(0, 0, pick[0]);
    matrix->SetIntValue(0, 1, pick[1]);
    if (m_rectangles) {
        matrix->SetIntValue(1, 0, pick[2]);
        matrix->SetIntValue(1, 1, pick[3]);
    }
    UnlockOutput(kOutput);
    return S_OK;
}

STDMETHODIMP CRectRegionDisplay::Done() {
    InvokeGUICallback(&CRectRegionDisplay::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this),
                      kWaitForGui);
    return S_OK;
}

void CRectRegionDisplay::DestroyOnGui(DWORD_PTR self) {
    reinterpret_cast<CRectRegionDisplay*>(self)->m_window.Destroy();
}

STDMETHODIMP CRectRegionDisplay::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    ztr::imaging::StoreDisplayRecord(m_window.Record(), static_cast<BYTE*>(pData));
    return S_OK;
}

HRESULT CRectRegionDisplay::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    const DisplayRecord record = ztr::imaging::LoadDisplayRecord(static_cast<const BYTE*>(pData));
    m_window.SetRecord(record);
    ShowCommandState(record.show != 0);
    return S_OK;
}

void CRectRegionDisplay::Report(const char* text, ZTR_ERROR_LEVEL level) {
    Message(text, level);
}

void CRectRegionDisplay::PrivateDataChanged() {
    NotifyPrivateDataChange();
}

void CRectRegionDisplay::HideByUser() {
    ZTR_PARAM_VALUE value{};
    SetParam(kShowHide, &value);
}
