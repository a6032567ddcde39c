#include "display_wnd.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <string>

#include "media/image_view/display_geometry.h"

namespace ztr::extras {

namespace {

constexpr const char* kNotDrawable = "Input image not convertible to DIB.\n";
constexpr int kMinClientSide = 10;

}  // namespace

CDisplayWnd::~CDisplayWnd() {
    m_buffer.Teardown();
}

SIZE CDisplayWnd::ClientSize() {
    auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd());
    if (widget == nullptr)
        return {0, 0};
    return {widget->width(), widget->height()};
}

void CDisplayWnd::FollowZoom() {
    m_sourceSize = m_settings.nZoomMode == ztr::imageview::kZoomSource && !IsFullScreen();
}

bool CDisplayWnd::Setup(const ZTR_IMAGE_INIT_DATA& input, const char* title, HWND parent, UINT icon,
                        DWORD flags, const char* className) {
    if (!Init(className, static_cast<UINT>(input.iWidth), static_cast<UINT>(input.iHeight), title,
              parent, flags))
        return false;
    SetMinTrackSize(kMinClientSide, kMinClientSide);
    if (auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd()))
        widget->setWindowIcon(QIcon(QString(":/ZtrImagingExtras/icons/%1").arg(icon)));
    FollowZoom();
    m_minimizeWithGui = m_settings.bMinimizeWithGUI != 0;
    if (const char* failure = m_buffer.Setup(input, ClientSize())) {
        m_owner->OnDisplayMessage(failure, false);
        return false;
    }
    // A picture that covers the whole client area needs no background filled under it first.
    if (auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd()))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, m_buffer.Drawable());
    Invalidate();
    return true;
}

void CDisplayWnd::Destroy() {
    m_buffer.Teardown();
    CZtrWnd::Destroy();
}

void CDisplayWnd::SetImage(IDTImage* frame) {
    if (m_buffer.Push(frame, m_sourceSize, m_interpolation))
        Invalidate();
}

void CDisplayWnd::OnSetSettings(CZtrWndSettings* pSettings) {
    m_minimizeWithGui = pSettings->bMinimizeWithGUI != 0;
}

void CDisplayWnd::OnWndPaint(QPainter* pDC) {
    if (!IsCreated())
        return;
    bool report = false;
    m_buffer.Paint(pDC, ClientSize(), &report);
    if (report)
        m_owner->OnDisplayMessage(kNotDrawable, true);
}

void CDisplayWnd::OnWndSize(int, int, int cxNew, int cyNew) {
    m_buffer.Resize({cxNew, cyNew});
    FollowZoom();
}

void CDisplayWnd::OnWndClose() {
    m_owner->OnDisplayClosed();
}

void CDisplayWnd::OnWndChange(int nChange) {
    FollowZoom();
    if (nChange == ZTRWND_CHANGE_MINIMIZEWITHGUI)
        m_minimizeWithGui = m_settings.bMinimizeWithGUI != 0;
    // Full screen is not kept with the patch.
    if (nChange != ZTRWND_CHANGE_FULLSCREEN && IsCreated())
        m_owner->OnDisplaySettingsChanged();
}

}  // namespace ztr::extras
