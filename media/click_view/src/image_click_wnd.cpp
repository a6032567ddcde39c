#include "media/click_view/image_click_wnd.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>
#include <utility>

namespace ztr::clickview {

CImageClickWnd::CImageClickWnd(IClickDisplayOwner* owner, std::string className,
                               std::string iconPath)
    : m_owner(owner), m_className(std::move(className)), m_iconPath(std::move(iconPath)) {}

CImageClickWnd::~CImageClickWnd() {
    m_frames.Teardown();
}

BOOL CImageClickWnd::Setup(const ZTR_IMAGE_INIT_DATA& input, const std::string& title,
                           HWND parent) {
    m_source.cx = input.iWidth;
    m_source.cy = input.iHeight;
    if (input.iWidth <= 0 || input.iHeight <= 0 ||
        !Init(m_className.c_str(), static_cast<UINT>(input.iWidth),
              static_cast<UINT>(input.iHeight), title.c_str(), parent, kClickWndFlags)) {
        return FALSE;
    }
    if (auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd())) {
        widget->setWindowIcon(QIcon(QString::fromStdString(m_iconPath)));
    }
    SetMinTrackSize(10, 10);
    FollowZoom();
    GeometryChanged();
    if (const char* failure = m_frames.Setup(input, ClientSize())) {
        m_owner->ReportWindowError(SetupMessage(failure).c_str());
        return FALSE;
    }
    Invalidate();
    return TRUE;
}

void CImageClickWnd::Destroy() {
    m_frames.Teardown();
    CZtrWnd::Destroy();
}

SIZE CImageClickWnd::ClientSize() {
    const auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd());
    if (widget == nullptr) {
        return {0, 0};
    }
    return {widget->width(), widget->height()};
}

void CImageClickWnd::ShowImage(IDTImage* frame, int interpolation) {
    if (frame != nullptr && m_frames.Push(frame, m_atSourceSize.load(), interpolation)) {
        Invalidate();
    }
}

void CImageClickWnd::OnWndPaint(QPainter* pDC) {
    bool reportNow = false;
    m_frames.Paint(pDC, ClientSize(), &reportNow);
    if (reportNow) {
        m_owner->ReportWindowError(UndrawableMessage());
    }
    // The selection is drawn even over a picture that could not be drawn.
    PaintOverlay(pDC);
}

void CImageClickWnd::OnWndSize(int /*cxOld*/, int /*cyOld*/, int cxNew, int cyNew) {
    m_frames.Resize({cxNew, cyNew});
    GeometryChanged();
}

void CImageClickWnd::OnWndClose() {
    m_owner->WindowClosed();
}

void CImageClickWnd::OnWndChange(int nChange) {
    FollowZoom();
    // Going into or out of full screen is not kept with the patch.
    if (nChange != ZTRWND_CHANGE_FULLSCREEN && IsCreated()) {
        m_owner->PrivateDataChanged();
    }
}

void CImageClickWnd::FollowZoom() {
    m_atSourceSize = m_settings.nZoomMode == imageview::kZoomSource && !m_settings.bFullScreen;
}

}  // namespace ztr::clickview
