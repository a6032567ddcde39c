// Where the program's new top-level windows appear. The windows that blocks open (displays,
// graphs, viewers) come up inside the screen's available area (never under a panel or off the
// screen), beside the main window and the output windows already open rather than over them
// (over the patch canvas, never the menus and tool bars, when the main window leaves no room), no
// larger than the area, and without taking the keyboard from the window the user works in; the main
// frame's shortcuts work in them as in the frame. A window the user moved or resized (by its
// frame too) or that a block showed where the patch last had it stays where it is, and the others
// go round it; one the patch had on a larger screen, reaching out of the area, is placed as a new
// one from the nearest place inside. The program's own placing is no change of the patch. A
// dialog never outgrows the area either, nor does the main window restored from a larger screen.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QRect>

#include <vector>

class QWidget;

class CNewWindowPlacer : public QObject {
public:
    // Watches every window of the application; pFrame is the main window, whose shortcut actions
    // the output windows take on.
    explicit CNewWindowPlacer(QWidget* pFrame);

    // Where a window of the size goes in the area, beside (right of or below) the rectangles
    // taken and clear of all of them; the current place when it is inside and clear; the area's
    // top left corner shifted by a step per window when nothing is clear. The size is first cut
    // down to the area.
    // Whether the window is one a block opened, as the placer found it when it was first shown.
    static bool IsOutputWindow(const QWidget& window);

    static QRect FreePlace(const QRect& current, const QRect& area,
                           const std::vector<QRect>& taken);
    // The same beside the main window (its frame rectangle, empty when it is not on the screen)
    // when the area has room there; else clear of the others and of the main window's bars (its
    // menu bar and tool bars) over its canvas (its central widget, below the menus and tool bars)
    // or, failing that, over its docked bars left of and below the canvas; cascaded over the
    // canvas when nothing is clear.
    static QRect PlaceBesideFrame(const QRect& current, const QRect& area, const QRect& mainWindow,
                                  const QRect& canvas, const std::vector<QRect>& taken,
                                  const std::vector<QRect>& bars);

    // The rectangle moved (and, when larger, cut) into the area.
    static QRect FitInto(const QRect& place, const QRect& area);
    // Marks a window to be fitted into the available area when it is first shown and again
    // once the window system has framed it, as a dialog is.
    static void FitIntoAreaWhenShown(QWidget& window);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Marks a window as a block's when it is first shown: not activated, with the frame's keys.
    void AdoptOutputWindow(QWidget& window);
    // Whether a move or resize of an output window is the user's, made through the frame the
    // window manager draws: reported by the window system, at a place the program never gave it.
    static bool MovedByUser(QWidget& window, const QEvent& event);
    // Places every output window again after one of them came, grew or moved (see FreePlace).
    void PlaceOutputWindows(const QWidget& changed);
    // The same once the events of the change have all been handled: a window system may report
    // a window's new geometry after the resize event, and a block may resize several windows in
    // one go. Several changes before then make one placement.
    void PlaceOutputWindowsSoon();
    // The same a moment later while a window's frame is not known yet, a bounded number of times.
    void PlaceAgainOnceFramed();
    void FitDialog(QWidget& dialog);
    QRect AvailableArea(const QWidget& window) const;

    QWidget* m_pFrame;
    // While the placer itself moves a window: the resize that causes is not the block's.
    bool m_bPlacing = false;
    bool m_bPlacementDue = false;
    bool m_bFrameCheckDue = false;
    int m_nFrameChecks = 0;
    int m_nShown = 0;
};
