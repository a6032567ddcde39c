#include "multi_click_display.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QWidget>
#include <chrono>

#include "media/ipl_shapes.h"
#include "platform/sync.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/private_datatype.h"

namespace ztr::addons {

namespace {

constexpr DWORD kWaitForGui = 1;
constexpr auto kSetupTimeout = std::chrono::milliseconds(1000);
constexpr int kCircleRadius = 2;

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

IZontaraDatatype* AsDatatype(IDTImage* image) {
    return image;
}

QColor QColorOf(COLORREF color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

COLORREF ColorRefOf(const QColor& color) {
    return static_cast<COLORREF>(color.red()) | (static_cast<COLORREF>(color.green()) << 8) |
           (static_cast<COLORREF>(color.blue()) << 16);
}

}  // namespace

CMultiClickDisplay::CMultiClickDisplay(const CLSID* pCLSID)
    : CZtrDeclaredBlock(pCLSID), m_window(this) {}

CMultiClickDisplay::~CMultiClickDisplay() {
    EndSelection();
    ReleaseFrames();
    if (m_selectionWake != nullptr)
        CloseHandle(m_selectionWake);
    if (m_blockWake != nullptr)
        CloseHandle(m_blockWake);
}

// ---- parameters

int CMultiClickDisplay::PointCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_count;
}

void CMultiClickDisplay::SetPointCount(int count) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_count = count;
}

bool CMultiClickDisplay::DrawPoints() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_draw;
}

void CMultiClickDisplay::SetDrawPoints(bool draw) {
    bool wasOn = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        wasOn = m_draw;
        m_draw = draw;
        if (IsConnectedToScheduler() && wasOn && !draw) {
            RestoreCleanFrame();
            ShowWorking();
        }
    }
    if (IsConnectedToManager()) {
        EnableParam(7, draw ? TRUE : FALSE);
        EnableParam(8, draw ? TRUE : FALSE);
    }
}

int CMultiClickDisplay::Thickness() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_thickness;
}

void CMultiClickDisplay::SetThickness(int thickness) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_thickness = thickness;
}

bool CMultiClickDisplay::MinimizeWithGUI() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_settings.bMinimizeWithGUI != FALSE;
}

void CMultiClickDisplay::SetMinimizeWithGUI(bool minimize) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_settings.bMinimizeWithGUI = minimize ? TRUE : FALSE;
    }
    m_window.SetMinimizeWithGUI(minimize ? TRUE : FALSE);
}

void CMultiClickDisplay::SetInterpolationValue(int value) {
    m_interpolation = value;
    if (value >= IPL_INTER_NN && value <= IPL_INTER_CUBIC)
        m_iplCode = value;
}

COLORREF CMultiClickDisplay::Color() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_color;
}

void CMultiClickDisplay::Wake(bool CMultiClickDisplay::*flag) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    this->*flag = true;
    if (m_selectionWake != nullptr)
        SetEvent(m_selectionWake);
}

HRESULT CMultiClickDisplay::OnParamChanged(int ID) {
    switch (ID) {
        case 1:
            Wake(&Self::m_skip);
            break;
        case 2: {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            m_current.SetXY(-1.0, -1.0);
            Wake(&Self::m_notAvailable);
            break;
        }
        case 3:
            Wake(&Self::m_reset);
            break;
        case 4:
            Wake(&Self::m_undo);
            break;
        case kDoneParam:
            Wake(&Self::m_done);
            break;
        case 8:
            if (OnGuiThread()) {
                ChooseColor();
            } else if (IsConnectedToScheduler()) {
                InvokeGUICallback(&Self::ColorDialogOnGui, reinterpret_cast<DWORD_PTR>(this), 0);
            }
            break;
        default:
            break;
    }
    return S_OK;
}

void CMultiClickDisplay::ColorDialogOnGui(DWORD_PTR self) {
    reinterpret_cast<CMultiClickDisplay*>(self)->ChooseColor();
}

void CMultiClickDisplay::ChooseColor() {
    COLORREF color;
    std::array<COLORREF, 16> custom;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        color = m_color;
        custom = m_customColors;
    }
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColorOf(custom[static_cast<std::size_t>(i)]));
    auto* parent = IsConnectedToManager() ? reinterpret_cast<QWidget*>(GetParentHWND()) : nullptr;
    const QColor chosen = QColorDialog::getColor(QColorOf(color), parent, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (int i = 0; i < 16; ++i)
        m_customColors[static_cast<std::size_t>(i)] = ColorRefOf(QColorDialog::customColor(i));
    if (chosen.isValid()) {
        m_color = ColorRefOf(chosen);
        UpdateDrawingValue();
    }
}

// ---- life cycle

STDMETHODIMP CMultiClickDisplay::Init() {
    CIplErrorCheck check(this);
    const void* input = GetInputInitData(0);
    if (input == nullptr) {
        PrintError(
            "CMultiClickDisplay::Init -- An error occurred while getting the input init data.\n");
        return E_FAIL;
    }
    m_format = ZtrImageInitDataFromBytes(input);

    m_title = GetLabel();
    m_parent = GetParentHWND();
    m_visible = !IsBlockActivationSupported() || GetBlockActivation();
    {
        std::lock_guard<std::mutex> lock(m_setupLock);
        m_setupFinished = false;
        m_setupResult = FALSE;
    }
    InvokeGUICallback(&Self::SetupOnGui, reinterpret_cast<DWORD_PTR>(this), 0);

    const int count = PointCount();
    BYTE shape[12];
    ztr::le::StoreI32(shape, 1);
    ztr::le::StoreI32(shape + 4, count);
    ztr::le::StoreI32(shape + 8, 2);
    SetOutputInitData(0, shape);

    if (m_selectionWake == nullptr)
        m_selectionWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (m_blockWake == nullptr)
        m_blockWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (m_selectionWake == nullptr || m_blockWake == nullptr) {
        PrintError("CMultiClickDisplay::Init -- Failed in creating wake-up event.\n");
        return E_FAIL;
    }
    SetWakeEvent(m_blockWake);
    SetInputCallback(0, &Self::NewFrame, reinterpret_cast<DWORD_PTR>(this));

    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ReleaseFrames();
    BYTE format[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(m_format, format);
    for (IDTImage** frame : {&m_working, &m_clean}) {
        *frame = static_cast<IDTImage*>(ZtrCreateDatatype(&CLSID_DTImage, &IID_IDTImage));
        if (*frame == nullptr) {
            PrintError(
                "CMultiClickDisplay::Init -- Failed in creating a temporary image buffer.\n");
            return E_FAIL;
        }
        if (FAILED((*frame)->Init(format))) {
            ZtrReleaseDatatype(*frame);
            *frame = nullptr;
            PrintError(
                "CMultiClickDisplay::Init -- Failed in initializing a temporary image buffer.\n");
            return E_FAIL;
        }
    }
    m_points.assign(static_cast<std::size_t>(std::max(count, 1)), CHomogeneousPoint2D());
    ResetPoints(0);
    return S_OK;
}

void CMultiClickDisplay::SetupOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CMultiClickDisplay*>(self);
    if (!block->m_window.IsCreated()) {
        CZtrWndSettings settings;
        {
            std::lock_guard<std::recursive_mutex> lock(block->m_lock);
            settings = block->m_settings;
        }
        settings.bVisible = block->m_visible ? TRUE : FALSE;
        block->m_window.SetSettings(&settings);
    }
    const BOOL result = block->m_window.Setup(block->m_format, block->m_title, block->m_parent);
    {
        std::lock_guard<std::mutex> lock(block->m_setupLock);
        block->m_setupFinished = true;
        block->m_setupResult = result;
    }
    block->m_setupDone.notify_all();
}

void CMultiClickDisplay::NewFrame(int /*ID*/, DWORD_PTR user) {
    auto* block = reinterpret_cast<CMultiClickDisplay*>(user);
    if (block->m_blockWake != nullptr)
        SetEvent(block->m_blockWake);
}

STDMETHODIMP CMultiClickDisplay::Check() {
    bool ready = false;
    {
        std::unique_lock<std::mutex> lock(m_setupLock);
        m_setupDone.wait_for(lock, kSetupTimeout, [this] { return m_setupFinished; });
        ready = m_setupFinished && m_setupResult != FALSE;
    }
    if (!ready) {
        PrintError("CMultiClickDisplay::Check -- Failed in initializing the image window.");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CMultiClickDisplay::Start() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_ready = true;
    return S_OK;
}

STDMETHODIMP CMultiClickDisplay::Execute(DWORD /*dwFlags*/, DWORD /*dwCounter*/) {
    CIplErrorCheck check(this);
    if (IsBlockActivationSupported() && !GetBlockActivation())
        return S_OK;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_ready)
        return S_OK;

    auto* frame = static_cast<IDTImage*>(LockInput(0));
    if (frame == nullptr) {
        PrintError("CMultiClickDisplay::Execute -- An error occurred while locking the input.\n");
        UnlockInput(0);
        return E_FAIL;
    }
    if (m_working != nullptr && m_clean != nullptr) {
        AsDatatype(m_working)->CopyFrom(frame);
        AsDatatype(m_clean)->CopyFrom(frame);
    }
    UpdateDrawingValue();
    m_window.ShowImage(frame, m_iplCode);
    UnlockInput(0);

    // The thread of the last frame has ended (it turned the ready flag on last): collect it.
    if (m_selection.joinable())
        m_selection.join();
    m_quit = false;
    // An undo or a reset given while no selection ran has no point to act on; served by the new
    // selection, it would only forget a click on the new frame that came before it.
    m_undo = false;
    m_reset = false;
    m_selection = std::thread([this] { SelectionLoop(); });
    m_ready = false;

    // The selection thread waits for the block lock, held here until the previous frame's points
    // are out.
    auto* out = static_cast<IDTMatrix*>(LockOutput(0));
    if (out == nullptr) {
        PrintError("CMultiClickDisplay::Execute -- An error occurred while locking the output.\n");
        UnlockOutput(0);
        return E_FAIL;
    }
    out->SetValidFlag(TRUE);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const int row = static_cast<int>(i);
        out->SetDoubleValue(row, 0, m_skip ? -1.0 : m_points[i].X());
        out->SetDoubleValue(row, 1, m_skip ? -1.0 : m_points[i].Y());
    }
    m_skip = false;
    m_done = false;
    UnlockOutput(0);
    return S_OK;
}

STDMETHODIMP CMultiClickDisplay::Stop() {
    EndSelection();
    return S_OK;
}

STDMETHODIMP CMultiClickDisplay::Done() {
    EndSelection();
    if (OnGuiThread() || !IsConnectedToScheduler()) {
        DestroyOnGui(reinterpret_cast<DWORD_PTR>(this));
    } else {
        InvokeGUICallback(&Self::DestroyOnGui, reinterpret_cast<DWORD_PTR>(this), kWaitForGui);
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_selectionWake != nullptr) {
        CloseHandle(m_selectionWake);
        m_selectionWake = nullptr;
    }
    ReleaseFrames();
    m_points.clear();
    return S_OK;
}

void CMultiClickDisplay::DestroyOnGui(DWORD_PTR self) {
    auto* block = reinterpret_cast<CMultiClickDisplay*>(self);
    CZtrWndSettings live;
    block->m_window.GetSettings(&live);
    {
        std::lock_guard<std::recursive_mutex> lock(block->m_lock);
        block->m_settings = live;
    }
    block->m_window.Destroy();
}

void CMultiClickDisplay::EndSelection() {
    if (!m_selection.joinable())
        return;
    m_quit = true;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (m_selectionWake != nullptr)
            SetEvent(m_selectionWake);
    }
    m_selection.join();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_ready = true;
}

STDMETHODIMP CMultiClickDisplay::OnActivationChange(BOOL bActive) {
    m_window.Show(bActive);
    return S_OK;
}

// ---- the selection

void CMultiClickDisplay::SelectionLoop() {
    int count = 0;
    bool enabledDone = false;
    for (;;) {
        // Commands that came together share one wake: those still pending are served before
        // the thread waits again, so none waits for an unrelated click.
        bool pending = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            const int n = static_cast<int>(m_points.size());
            if (count >= n && m_done)
                break;
            pending = m_reset || m_undo || (count < n && (m_skip || m_clicked || m_notAvailable));
        }
        if (!pending)
            WaitForSingleObject(m_selectionWake, INFINITE);
        if (m_quit)
            break;
        // "Done" is switched outside the block lock: the host may hand that to the GUI thread,
        // whose clicks take the lock.
        bool switchDone = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            const int n = static_cast<int>(m_points.size());
            if (count < n && !m_reset && !m_undo) {
                if (m_skip)
                    break;
                if (!m_clicked && !m_notAvailable)
                    continue;
                DrawPoint(m_current);
                ShowWorking();
                CHomogeneousPoint2D& point = m_points[static_cast<std::size_t>(count)];
                point.SetXY(m_current.X(), m_current.Y());
                point.SetConfidence(m_notAvailable ? 0.0 : 1.0);
                m_notAvailable = false;
                m_clicked = false;
                ++count;
                switchDone = count == n;
            } else if (m_reset || m_undo) {
                count = m_reset ? 0 : std::max(count - 1, 0);
                ResetPoints(count);
                RestoreCleanFrame();
                if (!m_reset)
                    DrawAllPoints();
                ShowWorking();
                // A reset goes first; an undo asked for with it waits for the next wake.
                (m_reset ? m_reset : m_undo) = false;
                switchDone = enabledDone;
            }
        }
        if (switchDone) {
            enabledDone = !enabledDone;
            EnableParam(kDoneParam, enabledDone ? TRUE : FALSE);
        }
    }
    EnableParam(kDoneParam, FALSE);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_ready = true;
    if (!m_quit && m_blockWake != nullptr)
        SetEvent(m_blockWake);
}

void CMultiClickDisplay::Clicked(POINT image) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_current.SetXY(image.x, image.y);
    m_current.SetConfidence(1.0);
    m_clicked = true;
    if (m_selectionWake != nullptr)
        SetEvent(m_selectionWake);
}

void CMultiClickDisplay::ResetPoints(int from) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < m_points.size(); ++i) {
        m_points[i].SetXY(-1.0, -1.0);
        m_points[i].SetConfidence(0.0);
    }
    m_current.SetXY(-1.0, -1.0);
    m_current.SetConfidence(0.0);
    // A click or "Not available" given once every point was picked answered nothing: it must
    // not fill the point that an undo or reset asks for again.
    m_clicked = false;
    m_notAvailable = false;
}

void CMultiClickDisplay::DrawPoint(const CHomogeneousPoint2D& point) {
    if (!m_draw || m_notAvailable)
        return;
    IplImage* image = IplOf(m_working);
    if (image == nullptr) {
        PrintError(
            "CMultiClickDisplay::Execute -- An error occurred while getting the input ipl "
            "image.\n");
        return;
    }
    const int x = static_cast<int>(point.X());
    int y = static_cast<int>(point.Y());
    if (image->origin == IPL_ORIGIN_BL)
        y = image->height - y;
    iplDrawEllipse(image, x, y, kCircleRadius, kCircleRadius, 0.0, 0.0, 360.0, m_drawingValue,
                   m_thickness, false, 0);
}

void CMultiClickDisplay::DrawAllPoints() {
    for (const CHomogeneousPoint2D& point : m_points) {
        if (point.Confidence() > 0.0)
            DrawPoint(point);
    }
}

void CMultiClickDisplay::ShowWorking() {
    if (m_working != nullptr)
        m_window.ShowImage(m_working, m_iplCode);
}

void CMultiClickDisplay::RestoreCleanFrame() {
    if (m_working != nullptr && m_clean != nullptr)
        AsDatatype(m_working)->CopyFrom(m_clean);
}

void CMultiClickDisplay::UpdateDrawingValue() {
    if (!IsConnectedToScheduler())
        return;
    const int red = static_cast<int>(m_color & 0xFF);
    const int green = static_cast<int>((m_color >> 8) & 0xFF);
    const int blue = static_cast<int>((m_color >> 16) & 0xFF);
    m_drawingValue = m_format.iNumberOfChannels == 3 ? red * 65536 + green * 256 + blue
                                                     : (red + green + blue) / 3;
}

void CMultiClickDisplay::ReleaseFrames() {
    for (IDTImage** frame : {&m_working, &m_clean}) {
        if (*frame != nullptr) {
            (*frame)->Done();
            ZtrReleaseDatatype(*frame);
            *frame = nullptr;
        }
    }
}

// ---- private data: the drawing colour and the 16 custom colours

STDMETHODIMP CMultiClickDisplay::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kMultiClickPrivateDataSize;
    return S_OK;
}

STDMETHODIMP CMultiClickDisplay::SavePrivateData(void* pData) {
    if (pData == nullptr) {
        PrintError(
            "CMultiClickDisplay::SavePrivateData -- An error occurred while saving private "
            "data.\n");
        return E_FAIL;
    }
    auto* out = static_cast<BYTE*>(pData);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ztr::le::StoreU32(out, m_color);
    for (std::size_t i = 0; i < m_customColors.size(); ++i)
        ztr::le::StoreU32(out + 4 + 4 * i, m_customColors[i]);
    return S_OK;
}

STDMETHODIMP CMultiClickDisplay::LoadPrivateData(DWORD dwSize, void* pData) {
    if (dwSize != kMultiClickPrivateDataSize || pData == nullptr) {
        PrintError(
            "CMultiClickDisplay::LoadPrivateData -- An error occurred while loading private "
            "data.\n");
        return E_FAIL;
    }
    const auto* in = static_cast<const BYTE*>(pData);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_color = ztr::le::LoadU32(in);
    for (std::size_t i = 0; i < m_customColors.size(); ++i)
        m_customColors[i] = ztr::le::LoadU32(in + 4 + 4 * i);
    UpdateDrawingValue();
    return S_OK;
}

// ---- the window's calls

void CMultiClickDisplay::ReportWindowError(const char* text) {
    if (IsConnectedToManager())
        Printf(ZTRM_ERROR_LEVEL, "%s", text);
}

void CMultiClickDisplay::WindowClosed() {
    if (IsConnectedToManager())
        SetBlockActivation(FALSE);
}

void CMultiClickDisplay::MinimizeWithGUIChanged() {
    CZtrWndSettings live;
    m_window.GetSettings(&live);
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_settings.bMinimizeWithGUI = live.bMinimizeWithGUI;
    }
    if (IsConnectedToManager())
        NotifyParamChange(9);
}

}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsMultiClickDisplay, ztr::addons::CMultiClickDisplay);
