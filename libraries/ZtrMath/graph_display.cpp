#include "graph_display.h"

#include <QMetaObject>
#include <QPointer>
#include <cstdio>
#include <cstring>

#include "graph_display_window.h"

using namespace ztr::mathlib;

namespace {

constexpr int kType = 0;
constexpr int kMin = 1;
constexpr int kMax = 2;
constexpr int kCommand = 4;
constexpr int kDynamic = 1;
constexpr DWORD kWaitForGui = 1;

}  // namespace

CGraphDisplay::CGraphDisplay() {
    m_dwPrivateDataSize = sizeof(GraphDisplayPlace);
}

CGraphDisplay::~CGraphDisplay() = default;

CDynDisplay* CGraphDisplay::Window() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_window;
}

// The action runs at once when the caller is the GUI thread, so it must not take m_lock.
template <class Action>
void CGraphDisplay::OnWindow(Action action) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_window == nullptr)
        return;
    QPointer<CDynDisplay> window(m_window);
    QMetaObject::invokeMethod(
        m_window,
        [window, action] {
            if (window)
                action(*window);
        },
        Qt::AutoConnection);
}

void CGraphDisplay::ShowState(bool on) {
    ZTR_PARAM_INFO& command = m_BlockInfo.pParam[kCommand];
    std::free(command.pchName);
    command.pchName = ztr::oldsdk::CopyText(on ? "Disable Output" : "Enable Output");
    SetIcon(on ? 0 : 1);
}

STDMETHODIMP CGraphDisplay::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (pValue != nullptr && (ID == kMin || ID == kMax)) {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        const double value = pValue->value.d;
        const bool fits = ID == kMin ? value < m_max : value > m_min;
        if (!fits)
            return S_OK;
    }
    return CZtrOldDeclaredBlock<CGraphDisplay>::SetParam(ID, pValue);
}

HRESULT CGraphDisplay::OnParamChanged(int ID) {
    if (ID == kType) {
        bool refused;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            refused = m_type == kDynamic;
            if (refused)
                m_type = 0;
        }
        if (refused)
            Message("Not implemented \n", ZTRM_MESSAGE_LEVEL);
        return S_OK;
    }
    if (ID != kCommand)
        return S_OK;
    bool on;
    {
        std::lock_guard<std::mutex> guard(m_place->lock);
        on = m_place->data.enabled == 0;
        m_place->data.enabled = on ? 1 : 0;
    }
    ShowState(on);
    OnWindow([place = m_place, on](CDynDisplay& window) {
        std::lock_guard<std::mutex> guard(place->lock);
        if (on) {
            window.move(place->data.left, place->data.top);
            window.show();
        } else {
            place->data.left = window.x();
            place->data.top = window.y();
            window.hide();
        }
    });
    return S_OK;
}

STDMETHODIMP CGraphDisplay::Init() {
    m_isReal = InputIsReal(*this, 0);
    GraphSettings settings;
    settings.isReal = m_isReal;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        settings.minimum = m_min;
        settings.maximum = m_max;
        settings.autoRange = m_autoRange;
        settings.type = m_type;
    }
    m_sweep->Start(settings);
    // Until the window is made (and if it cannot be), the plot is the size it will have.
    QSize inside;
    {
        std::lock_guard<std::mutex> guard(m_place->lock);
        inside = CDynDisplay::PlotInsideFor(QSize(m_place->data.width, m_place->data.height));
    }
    m_sweep->SetPlotSize(inside.width(), inside.height());
    char label[256] = "";
    GetLabel(label, sizeof label);
    m_label = label;
    m_parent = nullptr;
    GetParentHWND(&m_parent);
    InvokeGUICallback(&CGraphDisplay::CreateOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    return S_OK;
}

// On the GUI thread: the window at the stored place and size, shown when the display is on.
void CGraphDisplay::CreateOnGui(DWORD_PTR self) {
    DestroyOnGui(self);
    auto* block = reinterpret_cast<CGraphDisplay*>(self);
    auto* window = new CDynDisplay(block->m_sweep, reinterpret_cast<QWidget*>(block->m_parent));
    window->setWindowTitle(QString::fromStdString(block->m_label));
    {
        std::lock_guard<std::mutex> guard(block->m_place->lock);
        const GraphDisplayPlace& place = block->m_place->data;
        window->move(place.left, place.top);
        window->resize(place.width, place.height);
        window->LayOut();
        window->setVisible(place.enabled != 0);
    }
    std::lock_guard<std::mutex> guard(block->m_lock);
    block->m_window = window;
}

STDMETHODIMP CGraphDisplay::Done() {
    InvokeGUICallback(&CGraphDisplay::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    return S_OK;
}

// On the GUI thread: the place and size are kept for the next run, then the window goes.
void CGraphDisplay::DestroyOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CGraphDisplay*>(self);
    CDynDisplay* window;
    {
        std::lock_guard<std::mutex> guard(block->m_lock);
        window = block->m_window;
        block->m_window = nullptr;
    }
    if (window == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(block->m_place->lock);
        GraphDisplayPlace& place = block->m_place->data;
        place.left = window->x();
        place.top = window->y();
        place.width = window->width();
        place.height = window->height();
    }
    delete window;
}

void CGraphDisplay::Refresh() {
    const GraphStep step = m_sweep->Refresh();
    if (step.kind != GraphStep::kNothing)
        OnWindow([step](CDynDisplay& window) { window.Apply(step); });
}

HRESULT CGraphDisplay::OnExecute() {
    {
        std::lock_guard<std::mutex> guard(m_place->lock);
        if (m_place->data.enabled == 0)
            return S_OK;
    }
    IDTScalar* input = LockedInput(*this, 0);
    if (input == nullptr)
        return E_FAIL;
    const ScalarSample sample = ReadScalar(input, m_isReal);
    if (!sample.valid) {
        Message("Invalid input data\n", ZTRM_MESSAGE_LEVEL);
        UnlockInput(0);
        const QString title = QString::fromStdString(m_label + " <INVALID>");
        OnWindow([title](CDynDisplay& window) {
            window.setWindowTitle(title);
            window.show();
        });
    } else if (FAILED(UnlockInput(0))) {
        return E_FAIL;
    }
    if (m_isReal)
        m_sweep->AddDoubleSample(sample.real, sample.valid);
    else
        m_sweep->AddIntSample(sample.integer, sample.valid);
    Refresh();
    return sample.valid ? S_OK : E_FAIL;
}

STDMETHODIMP CGraphDisplay::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    std::lock_guard<std::mutex> guard(m_place->lock);
    std::memcpy(pData, &m_place->data, sizeof m_place->data);
    return S_OK;
}

HRESULT CGraphDisplay::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    bool on;
    {
        std::lock_guard<std::mutex> guard(m_place->lock);
        std::memcpy(&m_place->data, pData, sizeof m_place->data);
        on = m_place->data.enabled != 0;
    }
    ShowState(on);
    return S_OK;
}
