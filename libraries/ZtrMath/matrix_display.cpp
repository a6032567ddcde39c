#include "matrix_display.h"

#include <QMetaObject>
#include <QPointer>
#include <cstring>

#include "matrix_display_window.h"

using namespace ztr::mathlib;

namespace {

constexpr int kCommand = 0;
constexpr DWORD kWaitForGui = 1;

}  // namespace

CMatrixDisplay::CMatrixDisplay() {
    m_dwPrivateDataSize = kPrivateDataSize;
}

CMatrixDisplay::~CMatrixDisplay() = default;

CMatrixDlg* CMatrixDisplay::Window() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_window;
}

void CMatrixDisplay::ShowState(bool on) {
    ZTR_PARAM_INFO& command = m_BlockInfo.pParam[kCommand];
    std::free(command.pchName);
    command.pchName = ztr::oldsdk::CopyText(on ? "Disable Output" : "Enable Output");
    SetIcon(on ? 0 : 1);
}

void CMatrixDisplay::ShowWindow(bool show) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_window == nullptr)
        return;
    QPointer<CMatrixDlg> window(m_window);
    QMetaObject::invokeMethod(
        m_window,
        [window, show] {
            if (window)
                window->setVisible(show);
        },
        Qt::AutoConnection);
}

void CMatrixDisplay::Refresh() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_window == nullptr)
        return;
    QPointer<CMatrixDlg> window(m_window);
    QMetaObject::invokeMethod(
        m_window,
        [window] {
            if (window)
                window->Refresh();
        },
        Qt::AutoConnection);
}

// The command toggles the display.
HRESULT CMatrixDisplay::OnParamChanged(int /*ID*/) {
    bool on;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_on = m_on != 0 ? 0 : 1;
        on = m_on != 0;
    }
    ShowState(on);
    ShowWindow(on);
    return S_OK;
}

STDMETHODIMP CMatrixDisplay::Init() {
    char label[256] = "";
    GetLabel(label, 255);
    m_label = label;
    m_parent = nullptr;
    GetParentHWND(&m_parent);
    void* initData = nullptr;
    ZTR_MATRIX_INIT_DATA shape{};
    if (SUCCEEDED(GetInputInitData(0, &initData)) && initData != nullptr)
        std::memcpy(&shape, initData, sizeof shape);
    m_isReal = shape.bIsFloat != 0;
    m_lastValid = true;
    m_view->Change([&](MatrixPicture& picture) {
        picture = MatrixPicture{};
        picture.rows = shape.nRow > 0 ? shape.nRow : 0;
        picture.cols = shape.nCol > 0 ? shape.nCol : 0;
        picture.isReal = m_isReal;
        picture.title = m_label;
    });
    InvokeGUICallback(&CMatrixDisplay::CreateOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    return S_OK;
}

// On the GUI thread: the window at the stored place, sized to the matrix, shown when the display
// is on.
void CMatrixDisplay::CreateOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CMatrixDisplay*>(self);
    const MatrixPicture picture = block->m_view->Take();
    auto* window = new CMatrixDlg(block->m_view, reinterpret_cast<QWidget*>(block->m_parent));
    std::lock_guard<std::mutex> guard(block->m_lock);
    window->move(block->m_left, block->m_top);
    window->SetSize(picture.rows, picture.cols);
    window->Refresh();
    window->setVisible(block->m_on != 0);
    block->m_window = window;
}

STDMETHODIMP CMatrixDisplay::Done() {
    InvokeGUICallback(&CMatrixDisplay::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this),
                      kWaitForGui);
    return S_OK;
}

// On the GUI thread: the place is kept for the next run, then the window goes.
void CMatrixDisplay::DestroyOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CMatrixDisplay*>(self);
    CMatrixDlg* window;
    {
        std::lock_guard<std::mutex> guard(block->m_lock);
        window = block->m_window;
        block->m_window = nullptr;
        if (window != nullptr) {
            block->m_left = window->x();
            block->m_top = window->y();
        }
    }
    delete window;
}

HRESULT CMatrixDisplay::OnExecute() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_on == 0)
            return S_OK;
    }
    void* object = nullptr;
    if (FAILED(LockInput(0, &object)) || object == nullptr)
        return E_FAIL;
    auto* matrix = static_cast<IDTMatrix*>(object);
    LONG flag = FALSE;
    matrix->GetValidFlag(&flag);
    const bool valid = flag != FALSE;
    if (valid != m_lastValid) {
        m_lastValid = valid;
        if (!valid) {
            UnlockInput(0);
            m_view->Change([&](MatrixPicture& picture) {
                picture.title = m_label + " <INVALID>";
                picture.hasData = false;
            });
            Refresh();
            return S_OK;
        }
        m_view->Change([&](MatrixPicture& picture) { picture.title = m_label; });
    }
    if (valid) {
        m_view->Change([&](MatrixPicture& picture) {
            const std::size_t count =
                static_cast<std::size_t>(picture.rows) * static_cast<std::size_t>(picture.cols);
            picture.elements.resize(count);
            if (m_isReal) {
                double* elements = nullptr;
                matrix->GetDoubleMatrix(&elements);
                if (elements != nullptr)
                    std::copy(elements, elements + count, picture.elements.begin());
                picture.hasData = elements != nullptr;
            } else {
                int* elements = nullptr;
                matrix->GetIntMatrix(&elements);
                if (elements != nullptr)
                    std::copy(elements, elements + count, picture.elements.begin());
                picture.hasData = elements != nullptr;
            }
        });
        Refresh();
    }
    return UnlockInput(0);
}

// Little-endian 32-bit words: on, left, top.
STDMETHODIMP CMatrixDisplay::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::lock_guard<std::mutex> guard(m_lock);
    const std::int32_t words[3] = {m_on, m_left, m_top};
    std::memcpy(pData, words, sizeof words);
    return S_OK;
}

HRESULT CMatrixDisplay::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::int32_t words[3];
    std::memcpy(words, pData, sizeof words);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_on = words[0];
        m_left = words[1];
        m_top = words[2];
    }
    ShowState(words[0] != 0);
    return S_OK;
}
