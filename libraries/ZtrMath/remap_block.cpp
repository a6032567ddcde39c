#include "remap_block.h"

#include <unistd.h>
#include <QComboBox>
#include <cmath>

#include "platform/gui/gui_thread.h"
#include "platform/qt/message_event.h"
#include "remap_dialog.h"
#include "scalar_operations.h"

using namespace ztr::mathlib;

namespace {

constexpr DWORD kWaitForGui = 1;

}  // namespace

CScalarRemap::CScalarRemap() {
    if (getcwd(m_folder, sizeof m_folder) == nullptr)
        m_folder[0] = '\0';
}

CScalarRemap::~CScalarRemap() {
    if (m_editor != nullptr)
        ztr::RunOnGuiThread([this] { DestroyEditor(); });
}

STDMETHODIMP CScalarRemap::SetParam(int /*ID*/, ZTR_PARAM_VALUE* /*pValue*/) {
    return E_FAIL;
}

STDMETHODIMP CScalarRemap::GetParam(int /*ID*/, ZTR_PARAM_VALUE* /*pValue*/) {
    return E_FAIL;
}

std::shared_ptr<CRemapSamples> CScalarRemap::Function() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_function;
}

void CScalarRemap::CreateEditor() {
    auto* editor = new CRemapDlg(nullptr);
    if (m_selection != -1) {
        editor->FileList()->setCurrentIndex(m_selection);
        editor->update();
    }
    editor->move(m_editorLeft, m_editorTop);
    editor->show();
    m_editor = editor;
    std::lock_guard<std::mutex> guard(m_lock);
    m_function = editor->Area()->Samples();
}

void CScalarRemap::DestroyEditor() {
    if (m_editor == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_function.reset();
    }
    m_editorLeft = m_editor->x();
    m_editorTop = m_editor->y();
    m_selection = m_editor->FileList()->currentIndex();
    delete m_editor;
    m_editor = nullptr;
}

void CScalarRemap::CreateOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CScalarRemap*>(self);
    if (block->m_editor != nullptr)
        return;
    block->CreateEditor();
    block->m_editor->showMinimized();
    block->NotifyPrivateDataChange();
}

void CScalarRemap::DestroyOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CScalarRemap*>(self);
    if (block->m_editor == nullptr)
        return;
    block->DestroyEditor();
    block->NotifyPrivateDataChange();
}

STDMETHODIMP CScalarRemap::Init() {
    m_outputAsDouble = InputIsReal(*this, 0);
    DeclareOutputKind(*this, 0, m_outputAsDouble);
    InvokeGUICallback(&CScalarRemap::CreateOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    return S_OK;
}

STDMETHODIMP CScalarRemap::Done() {
    InvokeGUICallback(&CScalarRemap::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    return S_OK;
}

HRESULT CScalarRemap::OnExecute() {
    ScalarSample sample;
    if (FAILED(ReadInput(*this, 0, m_outputAsDouble, sample)))
        return E_FAIL;
    if (!sample.valid) {
        Message("Invalid Input Value\n", ZTRM_MESSAGE_LEVEL);
        return InvalidateOutput(*this, 0);
    }
    const std::shared_ptr<CRemapSamples> function = Function();
    if (function == nullptr) {
        Message("The Block dialog must be open\n", ZTRM_WARNING_LEVEL);
        return E_FAIL;
    }
    const double y = function->Evaluate(sample.AsReal(m_outputAsDouble));
    // A drawing that cannot be fitted (none applied yet, too few free-hand points, a reversed x
    // range) has no value to give.
    if (!std::isfinite(y))
        return InvalidateOutput(*this, 0);
    IDTScalar* output = LockedOutput(*this, 0);
    if (output == nullptr)
        return E_FAIL;
    output->SetValidFlag(TRUE);
    WriteScalar(output, m_outputAsDouble, y, TruncateToInt(y), true);
    return UnlockOutput(0);
}

STDMETHODIMP CScalarRemap::OpenCustomDlg(HWND* pWnd) {
    ztr::RunOnGuiThread([this, pWnd] {
        if (m_editor == nullptr) {
            CreateEditor();
            if (pWnd != nullptr)
                *pWnd = ztr::ToHwnd(m_editor);
        } else {
            m_editor->showNormal();
        }
    });
    return S_OK;
}

STDMETHODIMP CScalarRemap::CloseCustomDlg() {
    ztr::RunOnGuiThread([this] { DestroyEditor(); });
    return S_OK;
}

STDMETHODIMP CScalarRemap::OnPaint(HDC /*hDC*/, RECT /*rect*/) {
    return S_OK;
}

STDMETHODIMP CScalarRemap::SavePrivateData(void* /*pData*/) {
    return S_OK;
}

// The private data is empty: loading a patch makes the block's folder current again.
HRESULT CScalarRemap::OnLoadPrivateData(void* /*pData*/) {
    if (m_folder[0] != '\0' && chdir(m_folder) != 0)
        return E_FAIL;
    return S_OK;
}
