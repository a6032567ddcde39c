#include "zontara/app/shell/new_window_placer.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <optional>

#include "platform/gui/window_places.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The room left between two windows placed side by side, and the step of the cascade.
constexpr int kGap = 8;
constexpr int kCascadeStep = 30;
constexpr int kMostAspect = 3;
// A window placed before the window system told its frame is placed again once it has: the
// frame is looked at this often, this many times after each placement.
constexpr int kFrameCheckMs = 100;
constexpr int kMostFrameChecks = 30;
// Marks a window placed once: a window shown again stays where the user left it.
constexpr const char* kPlacedProperty = "_ztr_placed";
constexpr const char* kOutputProperty = "_ztr_output_window";
constexpr const char* kUserProperty = ztr::kUserPlacedWindowProperty;
// The last places the program itself gave a window (the placer, or the block that owns it): the
// window system reports them back later, and only a place not among them is the user's doing.
constexpr const char* kRequestedProperty = "_ztr_requested_places";
constexpr int kRememberedPlaces = 8;
// Whether the window's frame was known at its last move or resize: while a window manager frames
// a window, it reports places of its own that no user chose.
constexpr const char* kFramedProperty = "_ztr_framed";
// A dialog fitted into the area before its frame was known: fitted again once the window system
// has framed it (the frame adds a title bar that could push the buttons off the area's edge).
constexpr const char* kFitPendingProperty = "_ztr_fit_pending";
// The order in which the output windows were first shown.
constexpr const char* kOrderProperty = "_ztr_shown_order";
// Whether the placer has given the window a place: until then, where it stands (a display
// window's random first place) is nobody's choice, and its first place is the same each time.
constexpr const char* kHasPlaceProperty = "_ztr_has_place";
// A window (the main window restored from the last session) fitted into the area when it is
// first shown, as a dialog is.
constexpr const char* kFitWhenShownProperty = "_ztr_fit_when_shown";
// How often a window waiting to be fitted once framed was looked at.
constexpr const char* kFitChecksProperty = "_ztr_fit_checks";

bool IsOutputKind(const QWidget& window, const QWidget* pFrame) {
    // The frame's own bars float as tool windows of their own.
    if (&window == pFrame || qobject_cast<const QDialog*>(&window) != nullptr ||
        qobject_cast<const QDockWidget*>(&window) != nullptr ||
        qobject_cast<const QToolBar*>(&window) != nullptr)
        return false;
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Tool;
}

void RememberPlace(QWidget& window) {
    QVariantList places = window.property(kRequestedProperty).toList();
    if (!places.isEmpty() && places.back().toRect() == window.geometry())
        return;
    places.push_back(window.geometry());
    while (places.size() > kRememberedPlaces)
        places.pop_front();
    window.setProperty(kRequestedProperty, places);
}

bool PlaceRequested(const QWidget& window) {
    return window.property(kRequestedProperty).toList().contains(window.geometry());
}

bool Clear(const QRect& place, const std::vector<QRect>& taken) {
    return std::none_of(taken.begin(), taken.end(),
                        [&](const QRect& other) { return other.intersects(place); });
}

QMargins MarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Whether the window system has framed the window and says how: while a window manager reparents
// a window, Qt can report a frame that does not surround the window (a 1x1 frame at the origin),
// or one of the frame's size whose corner is still the client's (all its margins at the right and
// bottom), which is no frame to place by: placed by it, the title bar would stand above the place.
bool FrameKnown(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return frame != client && frame.contains(client) && frame.topLeft() != client.topLeft();
}

bool HasTitle(const QWidget& window) {
    return (window.windowFlags() & Qt::WindowTitleHint) != 0 &&
           (window.windowFlags() & Qt::FramelessWindowHint) == 0;
}

// The margins the window system draws round the window. A window it has not framed yet gets the
// frame of a window with a title that it has framed: placed without one, the title bar added
// afterwards would stand above the place, off the area's top.
QMargins FrameMargins(const QWidget& window) {
    if (FrameKnown(window))
        return MarginsOf(window);
    if (!HasTitle(window))
        return {};
    const QWidget* pMaximised = nullptr;
    for (const QWidget* pOther : QApplication::topLevelWidgets()) {
        if (pOther == &window || !pOther->isVisible() || !HasTitle(*pOther) ||
            !FrameKnown(*pOther) || pOther->isFullScreen())
            continue;
        if (!pOther->isMaximized())
            return MarginsOf(*pOther);
        pMaximised = pOther;
    }
    // A maximised window loses its borders but keeps its title bar, the margin that matters most.
    return pMaximised != nullptr ? MarginsOf(*pMaximised) : QMargins();
}

// A window's size as its content asks, but no more than kMostAspect times as long as it is wide
// or the other way round: a strip as tall as the screen (a long table's one column) shows its
// rows in a window of a readable shape, and scrolls.
QSize ReadableSize(const QSize& size) {
    if (size.width() <= 0 || size.height() <= 0)
        return size;
    return size.boundedTo(QSize(kMostAspect * size.height(), kMostAspect * size.width()));
}

// A place clear of the rectangles taken inside the area: the current one when it is, else one
// beside (right of or below) a rectangle taken, row by row from the top.
std::optional<QRect> ClearPlace(const QRect& current, const QRect& area,
                                const std::vector<QRect>& taken) {
    QRect place(current.topLeft(), current.size().boundedTo(area.size()));
    if (area.contains(place) && Clear(place, taken))
        return place;
    std::vector<QPoint> candidates = {area.topLeft()};
    for (const QRect& other : taken) {
        candidates.emplace_back(other.right() + 1 + kGap, other.top());
        // A window as tall as the area fits only beside the others, from the top.
        candidates.emplace_back(other.right() + 1 + kGap, area.top());
        candidates.emplace_back(other.left(), other.bottom() + 1 + kGap);
        candidates.emplace_back(area.left(), other.bottom() + 1 + kGap);
    }
    // Row by row from the top, each row from the left: the windows fill the area as text does.
    std::sort(candidates.begin(), candidates.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    for (const QPoint& corner : candidates) {
        place.moveTopLeft(corner);
        if (area.contains(place) && Clear(place, taken))
            return place;
    }
    return std::nullopt;
}

// Where a window shown at a place of its own lies with its frame: a window manager that has not
// framed it yet draws the frame from the place the window was moved to.
QRect RestoredFrame(const QWidget& window) {
    return FrameKnown(window) ? window.frameGeometry() : window.geometry();
}

// Where the main window's menu bar and its docked tool bars lie on the screen.
std::vector<QRect> BarsOf(const QMainWindow& mainWindow) {
    std::vector<QRect> bars;
    const auto add = [&](const QWidget* pBar) {
        bars.emplace_back(pBar->mapToGlobal(QPoint(0, 0)), pBar->size());
    };
    if (const QWidget* pMenu = mainWindow.menuWidget(); pMenu != nullptr && pMenu->isVisible())
        add(pMenu);
    for (const QToolBar* pToolBar : mainWindow.findChildren<QToolBar*>()) {
        if (pToolBar->isVisible() && !pToolBar->isFloating())
            add(pToolBar);
    }
    return bars;
}

}  // namespace

bool CNewWindowPlacer::IsOutputWindow(const QWidget& window) {
    return window.property(kOutputProperty).toBool();
}

CNewWindowPlacer::CNewWindowPlacer(QWidget* pFrame) : QObject(pFrame), m_pFrame(pFrame) {
    QApplication::instance()->installEventFilter(this);
}

QRect CNewWindowPlacer::FreePlace(const QRect& current, const QRect& area,
                                  const std::vector<QRect>& taken) {
    if (const std::optional<QRect> place = ClearPlace(current, area, taken))
        return *place;
    const QSize size = current.size().boundedTo(area.size());
    const int nStep = kCascadeStep * static_cast<int>(taken.size());
    const int nX = area.left() + std::max(0, std::min(nStep, area.width() - size.width()));
    const int nY = area.top() + std::max(0, std::min(nStep, area.height() - size.height()));
    return QRect(QPoint(nX, nY), size);
}

QRect CNewWindowPlacer::PlaceBesideFrame(const QRect& current, const QRect& area,
                                         const QRect& mainWindow, const QRect& canvas,
                                         const std::vector<QRect>& taken,
                                         const std::vector<QRect>& bars) {
    if (mainWindow.isEmpty())
        return FreePlace(current, area, taken);
    std::vector<QRect> takenWithFrame = taken;
    takenWithFrame.push_back(mainWindow);
    if (const std::optional<QRect> place = ClearPlace(current, area, takenWithFrame))
        return *place;
    // No room beside the main window: over its canvas, below its menus and tool bars; then over
    // its docked bars too, still below the tool bars. The window keeps its size there; only
    // when it fits nowhere is it cascaded below the tool bars, cut to the room there. A tool bar
    // docked at a side of the canvas lies in that room too: it counts as taken.
    const QRect over = canvas.intersected(area);
    if (over.isEmpty())
        return FreePlace(current, area, taken);
    std::vector<QRect> takenWithBars = taken;
    takenWithBars.insert(takenWithBars.end(), bars.begin(), bars.end());
    const QRect besideBars =
        QRect(QPoint(area.left(), over.top()), QPoint(over.right(), area.bottom()));
    for (const QRect& region : {over, besideBars}) {
        if (current.width() > region.width() || current.height() > region.height())
            continue;
        if (const std::optional<QRect> place = ClearPlace(current, region, takenWithBars))
            return *place;
    }
    const QRect below = QRect(QPoint(area.left(), over.top()), area.bottomRight());
    if (const std::optional<QRect> place = ClearPlace(current, below, takenWithBars))
        return *place;
    // The cascade keeps left of the canvas's right edge, where a side tool bar begins: a window
    // too large for the room there is shown smaller, its shape kept.
    // It keeps a gap to the room's edges, where the borders of a frame not known yet would
    // otherwise reach out of it.
    const QRect& room = besideBars;
    QSize size = current.size();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room.size() - QSize(kGap, kGap), Qt::KeepAspectRatio);
    QRect place(current.topLeft(), size);
    // The cascade starts at the canvas's corner where the window leaves the room for it.
    const int nStep = kCascadeStep * static_cast<int>(taken.size());
    place.moveTopLeft(QPoint(
        std::max(room.left(), std::min(over.left() + nStep, room.right() + 1 - place.width())),
        std::max(room.top(), std::min(over.top() + nStep, room.bottom() + 1 - place.height()))));
    return place;
}

QRect CNewWindowPlacer::AvailableArea(const QWidget& window) const {
    const QScreen* pScreen =
        m_pFrame != nullptr && m_pFrame->isVisible() ? m_pFrame->screen() : window.screen();
    if (pScreen == nullptr)
        pScreen = QGuiApplication::primaryScreen();
    return pScreen != nullptr ? pScreen->availableGeometry() : QRect();
}

bool CNewWindowPlacer::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    if (!pWatched->isWidgetType())
        return false;
    auto* pWindow = static_cast<QWidget*>(pWatched);
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
            // Once the user works with a window, where it is and how large are the user's.
            if (QWidget* pTop = pWindow->window(); pTop != nullptr && IsOutputWindow(*pTop)) {
                pTop->setProperty(kUserProperty, true);
                pTop->setProperty(ztr::kRestoredWindowProperty, false);
            } else if (pTop != nullptr)
                pTop->setProperty(kFitPendingProperty, false);
            return false;
        case QEvent::Resize:
        case QEvent::Move:
            // A block that sizes its window to its content once the first values came, or
            // moves it to a place of its own, puts it over its neighbours: it is placed again.
            // (The window system reports the program's own changes as it reports the user's.)
            if (!m_bPlacing && pWindow->isWindow() && pWindow->isVisible() &&
                IsOutputWindow(*pWindow)) {
                if (MovedByUser(*pWindow, *pEvent)) {
                    // Dragged or resized by its frame, which the window manager draws.
                    pWindow->setProperty(kUserProperty, true);
                    pWindow->setProperty(ztr::kRestoredWindowProperty, false);
                    PlaceOutputWindowsSoon();
                    return false;
                }
                PlaceOutputWindows(*pWindow);
                PlaceOutputWindowsSoon();
                return false;
            }
            if (!m_bPlacing && pWindow->isWindow() && pWindow->isVisible() &&
                pWindow->property(kFitPendingProperty).toBool())
                FitDialog(*pWindow);
            if (pWindow == m_pFrame) {
                // The room beside the main window changed (it was maximised, say): the windows
                // placed beside it may now lie over its menus and tool bars.
                PlaceOutputWindowsSoon();
            }
            return false;
        case QEvent::Show:
            break;
        default:
            return false;
    }
    if (!pWindow->isWindow())
        return false;
    // A block's window shown again (a new frame style shows it anew) takes its turn again.
    if (IsOutputWindow(*pWindow)) {
        if (!m_bPlacing)
            PlaceOutputWindows(*pWindow);
        return false;
    }
    if (pWindow->property(kPlacedProperty).toBool())
        return false;
    pWindow->setProperty(kPlacedProperty, true);
    if (IsOutputKind(*pWindow, m_pFrame)) {
        AdoptOutputWindow(*pWindow);
        PlaceOutputWindows(*pWindow);
    } else if (qobject_cast<QDialog*>(pWindow) != nullptr ||
               pWindow->property(kFitWhenShownProperty).toBool()) {
        FitDialog(*pWindow);
    }
    return false;
}

void CNewWindowPlacer::FitIntoAreaWhenShown(QWidget& window) {
    window.setProperty(kFitWhenShownProperty, true);
}

QRect CNewWindowPlacer::FitInto(const QRect& place, const QRect& area) {
    QRect fitted(place.topLeft(), place.size().boundedTo(area.size()));
    fitted.moveLeft(
        std::max(area.left(), std::min(fitted.left(), area.right() + 1 - fitted.width())));
    fitted.moveTop(
        std::max(area.top(), std::min(fitted.top(), area.bottom() + 1 - fitted.height())));
    return fitted;
}

bool CNewWindowPlacer::MovedByUser(QWidget& window, const QEvent& event) {
    const bool bFramed = FrameKnown(window);
    const bool bWasFramed = window.property(kFramedProperty).toBool();
    window.setProperty(kFramedProperty, bFramed);
    if (!event.spontaneous()) {
        RememberPlace(window);
        return false;
    }
    return bFramed && bWasFramed && !window.property(kUserProperty).toBool() &&
           !PlaceRequested(window);
}

void CNewWindowPlacer::AdoptOutputWindow(QWidget& window) {
    // The show event comes before the window reaches the screen: these still apply.
    window.setProperty(kOutputProperty, true);
    window.setProperty(kOrderProperty, ++m_nShown);
    m_nFrameChecks = 0;
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    // The frame's own commands, each key once: the patch windows' system menus keep theirs.
    if (m_pFrame == nullptr)
        return;
    QList<QKeySequence> keys;
    for (QAction* pAction : window.actions())
        keys += pAction->shortcuts();
    for (QAction* pAction : m_pFrame->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QList<QKeySequence> shortcuts = pAction->shortcuts();
        if (shortcuts.isEmpty() || !pAction->data().isValid() ||
            std::any_of(shortcuts.begin(), shortcuts.end(),
                        [&](const QKeySequence& key) { return keys.contains(key); }))
            continue;
        keys += shortcuts;
        window.addAction(pAction);
    }
}

void CNewWindowPlacer::PlaceOutputWindows(const QWidget& changed) {
    const QRect area = AvailableArea(changed);
    if (area.isEmpty())
        return;
    // In the order they came: a window keeps its place unless one shown before it takes it, so
    // that a window growing or moving pushes the later ones aside, never the earlier ones.
    std::vector<QWidget*> windows;
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (pWindow->isVisible() && IsOutputWindow(*pWindow))
            windows.push_back(pWindow);
    }
    std::sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(kOrderProperty).toInt() < b->property(kOrderProperty).toInt();
    });
    std::vector<QRect> taken;
    // The user's windows stay where the user put them; the others go round them. A window shown
    // where its patch had it on a larger screen is the program's to place when it does not lie
    // inside the area, from the nearest place that does.
    for (QWidget* pWindow : windows) {
        if (!pWindow->property(kUserProperty).toBool())
            continue;
        const QRect frame = RestoredFrame(*pWindow);
        if (pWindow->property(ztr::kRestoredWindowProperty).toBool() && !area.contains(frame)) {
            pWindow->setProperty(kUserProperty, false);
            pWindow->setProperty(ztr::kRestoredWindowProperty, false);
            pWindow->setProperty(kHasPlaceProperty, true);
            continue;
        }
        taken.push_back(pWindow->geometry().marginsAdded(FrameMargins(*pWindow)));
    }
    QRect mainWindow;
    QRect canvas;
    std::vector<QRect> bars;
    if (m_pFrame != nullptr && m_pFrame->isVisible() && !m_pFrame->isMinimized()) {
        mainWindow = m_pFrame->geometry().marginsAdded(FrameMargins(*m_pFrame));
        if (const auto* pMainWindow = qobject_cast<const QMainWindow*>(m_pFrame);
            pMainWindow != nullptr && pMainWindow->centralWidget() != nullptr) {
            const QWidget* pCanvas = pMainWindow->centralWidget();
            canvas = QRect(pCanvas->mapToGlobal(QPoint(0, 0)), pCanvas->size());
            bars = BarsOf(*pMainWindow);
        }
    }
    const QScopedValueRollback<bool> placing(m_bPlacing, true);
    bool bFramesUnknown = false;
    for (QWidget* pWindow : windows) {
        if (pWindow->property(kUserProperty).toBool())
            continue;
        bFramesUnknown = bFramesUnknown || (HasTitle(*pWindow) && !FrameKnown(*pWindow));
        const QMargins margins = FrameMargins(*pWindow);
        const QRect client = pWindow->geometry();
        const QRect frame = client.marginsAdded(margins);
        QRect wanted = frame;
        wanted.setSize(ReadableSize(client.size()).grownBy(margins));
        // Not placed yet, it starts from the area's corner; else from the nearest place inside.
        wanted.moveTopLeft(pWindow->property(kHasPlaceProperty).toBool()
                               ? FitInto(wanted, area).topLeft()
                               : area.topLeft());
        const QRect place = PlaceBesideFrame(wanted, area, mainWindow, canvas, taken, bars);
        // Placed by its client area: a window system that has not framed the window yet keeps
        // the client where it was put and draws the frame round it. The block learns that the
        // place is the program's before the window gets there.
        const QRect placeClient = place.marginsRemoved(margins);
        const QSize size =
            placeClient.size().expandedTo(pWindow->minimumSize()).boundedTo(pWindow->maximumSize());
        pWindow->setProperty(ztr::kProgramPlaceProperty,
                             place != frame ? QRect(placeClient.topLeft(), size) : client);
        if (place != frame)
            pWindow->setGeometry(placeClient);
        pWindow->setProperty(ztr::kProgramPlaceProperty, pWindow->geometry());
        pWindow->setProperty(kHasPlaceProperty, true);
        RememberPlace(*pWindow);
        pWindow->setProperty(kFramedProperty, FrameKnown(*pWindow));
        taken.push_back(place);
    }
    if (bFramesUnknown)
        PlaceAgainOnceFramed();
    else
        m_nFrameChecks = 0;
}

void CNewWindowPlacer::PlaceAgainOnceFramed() {
    // No event tells when a window manager has framed a window it was given at a place of the
    // program's: its client stays put and the frame grows round it, maybe over the tool bars.
    if (m_bFrameCheckDue || m_nFrameChecks >= kMostFrameChecks)
        return;
    m_bFrameCheckDue = true;
    ++m_nFrameChecks;
    QTimer::singleShot(kFrameCheckMs, this, [this] {
        m_bFrameCheckDue = false;
        if (m_pFrame != nullptr)
            PlaceOutputWindows(*m_pFrame);
    });
}

void CNewWindowPlacer::PlaceOutputWindowsSoon() {
    if (m_bPlacementDue)
        return;
    m_bPlacementDue = true;
    QTimer::singleShot(0, this, [this] {
        m_bPlacementDue = false;
        if (m_pFrame != nullptr)
            PlaceOutputWindows(*m_pFrame);
    });
}

void CNewWindowPlacer::FitDialog(QWidget& dialog) {
    const QRect area = AvailableArea(dialog);
    if (area.isEmpty())
        return;
    // A maximised window is the window system's to fit.
    if (dialog.isMaximized() || dialog.isFullScreen())
        return;
    const QRect frame = dialog.frameGeometry();
    const bool bFramePending = frame == dialog.geometry();
    dialog.setProperty(kFitPendingProperty, bFramePending);
    // A window manager that frames a window without moving its client tells nothing of it: the
    // frame is looked at again a moment later, a bounded number of times.
    const int nChecks = dialog.property(kFitChecksProperty).toInt();
    if (bFramePending && nChecks < kMostFrameChecks) {
        dialog.setProperty(kFitChecksProperty, nChecks + 1);
        QPointer<QWidget> pDialog(&dialog);
        QTimer::singleShot(kFrameCheckMs, this, [this, pDialog] {
            if (pDialog != nullptr && pDialog->isVisible() &&
                pDialog->property(kFitPendingProperty).toBool())
                FitDialog(*pDialog);
        });
    }
    const QScopedValueRollback<bool> placing(m_bPlacing, true);
    const QSize margins = frame.size() - dialog.size();
    const QSize most = area.size() - margins;
    if (dialog.width() > most.width() || dialog.height() > most.height())
        dialog.resize(dialog.size().boundedTo(most));
    // A dialog that cannot shrink enough keeps its top left corner in the area, where its title
    // and first rows are.
    dialog.move(FitInto(dialog.frameGeometry(), area).topLeft());
}
