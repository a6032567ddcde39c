// CRectRegionDisplayWnd: making and closing the window, its place, showing it, and the frames.
#include "region_display_window.h"

#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/gui/gui_thread.h"
#include "platform/qt/ansi_string.h"
#include "region_display_geometry.h"
#include "region_display_widget.h"

namespace ztr::imaging {

namespace {

constexpr const char* kNotDrawable = "Input image not convertible to DIB.\n";

RECT ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// A popup with a system menu, a sizing border and a minimise box; the caption bar only with the
// caption flag (without the title hint the window keeps its border but has no caption).
Qt::WindowFlags FrameFlagsFor(bool caption) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (caption) {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint;
    }
    return flags;
}

RECT WorkArea(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? ToRect(screen->availableGeometry()) : RECT{0, 0, 0, 0};
}

}  // namespace

CRectRegionDisplayWnd::CRectRegionDisplayWnd(RegionDisplayHost& host) : m_host(host) {}

CRectRegionDisplayWnd::~CRectRegionDisplayWnd() {
    RegionDisplayWidget* widget;
    {
        CAutoSync lock(&m_lock);
        widget = m_widget;
        m_widget = nullptr;
        m_menu = nullptr;
    }
    if (widget == nullptr)
        return;
    // A block released without Done: its window still goes, on the thread widgets live on.
    widget->Detach();
    ztr::RunOnGuiThread([widget] { delete widget; });
}

bool CRectRegionDisplayWnd::Create(const ZTR_IMAGE_INIT_DATA& input, const std::string& title,
                                   HWND parent, bool rectangles) {
    Destroy();
    if (!ztr::HasGuiApplication())
        return false;
    const char* failure = nullptr;
    {
        CAutoSync lock(&m_lock);
        m_created = false;
        m_warnOnce = true;
        m_pressedOnce = false;
        m_lastPress = 0;
        m_captured = false;
        m_pressed = false;
        m_hidingOnRequest = false;
        m_paintRequested = false;
        m_rectangles = rectangles;
        m_source = {input.iWidth, input.iHeight};

        auto* owner = qobject_cast<QWidget*>(ztr::FromHwnd(parent));
        m_widget = new RegionDisplayWidget(this, owner != nullptr ? owner->window() : nullptr,
                                           FrameFlagsFor(m_record.caption != 0));
        m_widget->setObjectName(QStringLiteral("RectRegionDisplayWnd"));
        // The title is the block's label, a text in the ANSI code page.
        m_widget->setWindowTitle(ztr::AnsiToQString(title));
        m_widget->setGeometry(0, 0, m_source.cx, m_source.cy);
        FitToDisplay(true);
        Place();
        m_created = true;
        if (m_frames.Prepare(input, m_display, &failure)) {
            BuildMenu();
            m_widget->setVisible(m_record.show != 0);
        } else {
            // A window that never came up has no place worth keeping.
            m_created = false;
        }
    }
    if (failure != nullptr) {
        Destroy();
        m_host.Report(failure, ZTRM_ERROR_LEVEL);
        return false;
    }
    return true;
}

void CRectRegionDisplayWnd::Destroy() {
    RegionDisplayWidget* widget;
    {
        CAutoSync lock(&m_lock);
        if (m_widget != nullptr && m_created)
            StorePlacement();
        widget = m_widget;
        m_widget = nullptr;
        m_menu = nullptr;
        m_created = false;
        m_captured = false;
        m_frames.Release();
    }
    if (widget != nullptr) {
        widget->Detach();
        delete widget;
    }
}

void CRectRegionDisplayWnd::WidgetGone(RegionDisplayWidget* widget) {
    CAutoSync lock(&m_lock);
    if (m_widget != widget)
        return;
    m_widget = nullptr;
    m_menu = nullptr;
    m_created = false;
}

RegionDisplayWidget* CRectRegionDisplayWnd::Widget() const {
    CAutoSync lock(&m_lock);
    return m_widget;
}

QMenu* CRectRegionDisplayWnd::PopupMenu() const {
    return m_menu;
}

void CRectRegionDisplayWnd::ApplyFrameFlags() {
    QWidget& widget = *m_widget;
    // Changing the flags takes the window down: it comes back where it was.
    const QPoint at = widget.pos();
    const bool visible = widget.isVisible();
    widget.setWindowFlags(FrameFlagsFor(m_record.caption != 0));
    widget.move(at);
    if (visible)
        widget.show();
}

void CRectRegionDisplayWnd::Place() {
    QWidget& widget = *m_widget;
    const RECT work = WorkArea(widget);
    const QRect frame = widget.frameGeometry();
    WINDOWPLACEMENT& placement = m_record.placement;
    if (placement.length == 0) {
        // A generator of its own: seeding the C library's would change every other user's
        // sequence.
        std::mt19937 random(
            static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        const unsigned randomX = random();
        const unsigned randomY = random();
        const POINT at =
            RandomWindowPosition(randomX, randomY, work, SIZE{frame.width(), frame.height()});
        widget.move(at.x, at.y);
        return;
    }
    widget.move(0, 0);
    RECT& normal = placement.rcNormalPosition;
    normal.right = normal.left + frame.width();
    normal.bottom = normal.top + frame.height();
    if (PlacementAccepted(normal, work))
        widget.move(normal.left, normal.top);
}

void CRectRegionDisplayWnd::StorePlacement() {
    QWidget& widget = *m_widget;
    WINDOWPLACEMENT placement{};
    placement.length = kWindowPlacementStoredSize;
    placement.showCmd = widget.isMinimized()   ? SW_SHOWMINIMIZED
                        : widget.isMaximized() ? SW_SHOWMAXIMIZED
                                               : SW_SHOWNORMAL;
    placement.ptMinPosition = {-1, -1};
    placement.ptMaxPosition = {-1, -1};
    const QRect client =
        placement.showCmd == SW_SHOWNORMAL ? widget.geometry() : widget.normalGeometry();
    const QMargins frame =
        widget.windowHandle() != nullptr ? widget.windowHandle()->frameMargins() : QMargins();
    placement.rcNormalPosition = ToRect(client.marginsAdded(frame));
    m_record.placement = placement;
}

DisplayRecord CRectRegionDisplayWnd::Record() const {
    CAutoSync lock(&m_lock);
    return m_record;
}

void CRectRegionDisplayWnd::SetRecord(const DisplayRecord& record) {
    CAutoSync lock(&m_lock);
    m_record = record;
}

bool CRectRegionDisplayWnd::IsShown() const {
    CAutoSync lock(&m_lock);
    return m_record.show != 0;
}

void CRectRegionDisplayWnd::SetShown(bool shown) {
    CAutoSync lock(&m_lock);
    m_record.show = shown ? 1 : 0;
    if (m_widget == nullptr)
        return;
    QMetaObject::invokeMethod(
        m_widget,
        [this, shown] {
            CAutoSync guiLock(&m_lock);
            if (m_widget == nullptr)
                return;
            m_hidingOnRequest = !shown;
            m_widget->setVisible(shown);
            m_hidingOnRequest = false;
        },
        Qt::AutoConnection);
}

void CRectRegionDisplayWnd::Closed() {
    // The window stays; the block's command hides it and says so.
    m_host.HideByUser();
}

void CRectRegionDisplayWnd::HiddenBySystem() {
    CAutoSync lock(&m_lock);
    if (m_widget == nullptr || m_hidingOnRequest || m_record.show == 0 ||
        m_host.MinimizeWithGui()) {
        return;
    }
    // Hidden with the main window: up again, on top.
    QMetaObject::invokeMethod(
        m_widget,
        [this] {
            CAutoSync guiLock(&m_lock);
            if (m_widget != nullptr && m_record.show != 0) {
                m_widget->showNormal();
                m_widget->raise();
            }
        },
        Qt::QueuedConnection);
}

void CRectRegionDisplayWnd::ClearPickState() {
    CAutoSync lock(&m_lock);
    m_newOutput = false;
    m_moveMode = false;
}

CRectRegionDisplayWnd::Frame CRectRegionDisplayWnd::ShowFrame(IDTImage* frame, int interpolation) {
    CAutoSync lock(&m_lock);
    if (m_record.show == 0 || !m_created)
        return Frame::Hidden;
    void* image = nullptr;
    frame->GetIplImage(&image);
    if (!m_frames.Accepts(static_cast<IplImage*>(image)))
        return Frame::Refused;
    m_frames.Show(frame, m_record.zoomMode == static_cast<std::uint32_t>(kZoomSource),
                  interpolation);
    // Holding the button in point mode sends the point again with every frame.
    if (m_pressed && !m_rectangles)
        m_newOutput = true;
    RequestPaint();
    return Frame::Shown;
}

bool CRectRegionDisplayWnd::TakeNewPick(std::array<std::int32_t, 4>* pick) {
    CAutoSync lock(&m_lock);
    if (!m_newOutput)
        return false;
    *pick = m_record.pick;
    m_newOutput = false;
    return true;
}

void CRectRegionDisplayWnd::RequestPaint() {
    if (m_widget == nullptr || m_paintRequested)
        return;
    m_paintRequested = true;
    QMetaObject::invokeMethod(
        m_widget,
        [this] {
            CAutoSync guiLock(&m_lock);
            m_paintRequested = false;
            if (m_widget != nullptr)
                m_widget->update();
        },
        Qt::QueuedConnection);
}

RECT CRectRegionDisplayWnd::StoredRectInDisplay() const {
    const RECT stored = {m_record.pick[0], m_record.pick[1], m_record.pick[2], m_record.pick[3]};
    return SourceToDisplay(stored, m_source, m_display);
}

void CRectRegionDisplayWnd::Paint(QPainter& painter) {
    bool warn = false;
    {
        CAutoSync lock(&m_lock);
        if (!m_created || m_widget == nullptr)
            return;
        if (!m_frames.Draw(&painter)) {
            painter.fillRect(m_widget->rect(), m_widget->palette().window());
            warn = m_warnOnce;
            m_warnOnce = false;
        }
        if (m_rectangles) {
            painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            const auto outline = [&painter](const RECT& r) {
                // As the system draws a rectangle: right and bottom edges just inside.
                painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
            };
            const RECT stored = StoredRectInDisplay();
            outline(stored);
            if (m_captured) {
                if (m_moveMode) {
                    const LONG dx = m_dragPoint.x - m_dragStart.x;
                    const LONG dy = m_dragPoint.y - m_dragStart.y;
                    outline(RECT{stored.left + dx, stored.top + dy, stored.right + dx,
                                 stored.bottom + dy});
                } else if (m_dragPoint.x != m_dragStart.x || m_dragPoint.y != m_dragStart.y) {
                    outline(RECT{std::min(m_dragStart.x, m_dragPoint.x),
                                 std::min(m_dragStart.y, m_dragPoint.y),
                                 std::max(m_dragStart.x, m_dragPoint.x),
                                 std::max(m_dragStart.y, m_dragPoint.y)});
                }
            }
        }
    }
    if (warn)
        m_host.Report(kNotDrawable, ZTRM_WARNING_LEVEL);
}

}  // namespace ztr::imaging
