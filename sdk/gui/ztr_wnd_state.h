// The display window's state besides its settings record, and the widget that is its window.
// Touched on the GUI thread only.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>
#include <optional>

#include "platform/qt/message_event.h"
#include "zontara/sdk/gui/ztr_wnd.h"

namespace ztr::sdk::gui {

// The window of a CZtrWnd: hands its events to the owner.
class ZtrWndWidget : public QWidget {
public:
    ZtrWndWidget(CZtrWnd* owner, QWidget* parent, Qt::WindowFlags flags);
    // After this the widget calls its owner no more.
    void Detach() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CZtrWnd* owner_;
    ztr::WindowRegistration registration_{this};
};

// Whether the window is where the program itself put it (beside the other windows, onto the
// screen) rather than where the user or its patch did: such a place is no change of the patch.
bool AtProgramPlace(const QWidget& widget);

}  // namespace ztr::sdk::gui

struct CZtrWnd::State {
    QPointer<ztr::sdk::gui::ZtrWndWidget> widget;
    bool created = false;

    // The client rectangle saved on entering full screen, given back on leaving it.
    QRect savedNormal;
    // The record asked for full screen while the window was created hidden: entered when shown.
    bool fullScreenPending = false;

    SIZE sizeSource = {0, 0};
    SIZE sizeClient = {0, 0};
    SIZE sizeUserClient = {0, 0};
    SIZE sizeMinTrack = {0, 0};
    SIZE sizeMaxTrack = {0, 0};
    bool multiMonitor = false;

    bool dragging = false;
    QPoint dragOffset;  // cursor position minus the window's position
    DWORD lastClickTime = 0;
    POINT lastPosition = {0, 0};

    std::optional<QCursor> cursor;
    QPointer<QTimer> cursorTimer;
    bool cursorHidden = false;

    // Re-entrancy: a resize the class makes itself, a caption change, a hide of its own, and a
    // re-show pending after the owner was minimised.
    bool ownResize = false;
    bool inCaptionChange = false;
    bool ownHide = false;
    bool pendingReshow = false;
    // Maximised at the last resize, so that restoring is told from sizing by the user.
    bool wasMaximized = false;

    std::unique_ptr<QMenu> popupMenu;
    QMenu* resolutionMenu = nullptr;  // a submenu, owned by popupMenu
    std::map<UINT, QAction*> commands;
};
