// CRectRegionDisplayWnd: the region display's window and everything it shares with its block.
// The object lives in the block; its Qt window (RegionDisplayWidget) lives on the GUI thread from
// Init to Done, as Qt requires of every widget.
//
// Threads. Create, Destroy and the window's events (painting, the mouse, the popup menu, sizing,
// closing) run on the GUI thread. Frames come from the block's scheduler thread (ShowFrame): they
// are brought into the display buffer under the window's lock and the window is asked, by a queued
// update, to draw it again, so the scheduler thread never waits for the GUI. A pick made with the
// mouse on the GUI thread is stored under the same lock and taken by the scheduler thread
// (TakeNewPick). The display record (the block's private data) is kept here under the lock too.
// Nothing that calls out of the window (messages, notifications, the block's command) is called
// while the lock is held.
//
// The rubber band and the stored rectangle are drawn over the frame each time the window paints,
// so a frame never wipes them and nothing has to be drawn twice to be erased.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"
#include "region_display_frames.h"
#include "region_display_record.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/manager.h"
#include "zontara/synchronizer.h"

class QMenu;
class QPainter;

namespace ztr::imaging {

class RegionDisplayWidget;

// The popup menu's commands.
inline constexpr UINT ID_REGION_CAPTION = 32771;
inline constexpr UINT ID_REGION_ASPECT = 32777;
inline constexpr UINT ID_REGION_ZOOM_QUARTER = 32773;
inline constexpr UINT ID_REGION_ZOOM_HALF = 32774;
inline constexpr UINT ID_REGION_ZOOM_SOURCE = 32772;
inline constexpr UINT ID_REGION_ZOOM_DOUBLE = 32776;
inline constexpr UINT ID_REGION_ZOOM_FOUR = 32775;

// Two presses of the left button less than this apart toggle the caption instead of picking.
inline constexpr ULONG kCaptionTogglePressInterval = 200;

// What the window needs of its block.
class RegionDisplayHost {
public:
    virtual void Report(const char* text, ZTR_ERROR_LEVEL level) = 0;
    virtual void PrivateDataChanged() = 0;
    // The user closed the window: the block's show/hide command, as if given.
    virtual void HideByUser() = 0;
    // "MinimizeWithGUI": false keeps the window up when the main window is minimised.
    virtual bool MinimizeWithGui() const = 0;

protected:
    ~RegionDisplayHost() = default;
};

class CRectRegionDisplayWnd {
public:
    enum class Frame { Hidden, Shown, Refused };

    explicit CRectRegionDisplayWnd(RegionDisplayHost& host);
    ~CRectRegionDisplayWnd();
    CRectRegionDisplayWnd(const CRectRegionDisplayWnd&) = delete;
    CRectRegionDisplayWnd& operator=(const CRectRegionDisplayWnd&) = delete;

    // ---- GUI thread
    // Makes the window for frames of the input's format, titled and owned as given, for picking
    // rectangles or points; false, with the failure reported (when there is something to say),
    // when it cannot be made.
    bool Create(const ZTR_IMAGE_INIT_DATA& input, const std::string& title, HWND parent,
                bool rectangles);
    // Keeps the window's place in the record, closes the window and gives back the buffers.
    void Destroy();
    // The window's widget (NULL without one) and its popup menu.
    RegionDisplayWidget* Widget() const;
    QMenu* PopupMenu() const;

    // ---- scheduler thread
    // Brings the frame into the display buffer and has it drawn: nothing while the window is
    // hidden; Refused (nothing shown) when the frame is not of the format Create was given.
    Frame ShowFrame(IDTImage* frame, int interpolation);
    // The pick, when one is waiting to be sent (the wait is over then).
    bool TakeNewPick(std::array<std::int32_t, 4>* pick);
    // No pick waits and the next drag draws a new rectangle.
    void ClearPickState();

    // ---- any thread
    DisplayRecord Record() const;
    void SetRecord(const DisplayRecord& record);
    bool IsShown() const;
    // Records the show flag and shows or hides the window to match (on the GUI thread).
    void SetShown(bool shown);

    // ---- the widget's events (GUI thread)
    void Paint(QPainter& painter);
    void LeftButtonDown(POINT point, ULONG time);
    void MouseMove(POINT point);
    void LeftButtonUp(POINT point);
    void RightButtonDown(POINT point);
    void ClientResized(SIZE client);
    void Closed();
    void HiddenBySystem();
    void WidgetGone(RegionDisplayWidget* widget);

private:
    void Command(UINT id);
    void ToggleCaption();
    void ToggleAspect();
    void SetZoom(int mode);
    // The display size of the zoom mode, the window fitted to it and the resampling chosen;
    // `creating`: the free size is taken from the record's scale factors.
    void FitToDisplay(bool creating);
    void ApplyFrameFlags();
    void Place();
    void StorePlacement();
    void BuildMenu();
    RECT StoredRectInDisplay() const;
    // Has the window painted again (from any thread); one request at a time is queued.
    void RequestPaint();

    RegionDisplayHost& m_host;
    mutable CCritSecSynchronizer m_lock;

    // Under m_lock.
    DisplayRecord m_record;
    RegionDisplayFrames m_frames;
    RegionDisplayWidget* m_widget = nullptr;
    bool m_paintRequested = false;
    SIZE m_source{0, 0};
    SIZE m_display{0, 0};
    bool m_created = false;
    bool m_rectangles = false;
    bool m_warnOnce = true;
    bool m_newOutput = false;
    // Draw a new rectangle (false) or move the stored one (true).
    bool m_moveMode = false;
    // From a picking press to the next move without the button.
    bool m_pressed = false;
    bool m_captured = false;
    bool m_hidingOnRequest = false;
    bool m_pressedOnce = false;
    ULONG m_lastPress = 0;
    POINT m_dragStart{0, 0};
    POINT m_dragPoint{0, 0};

    // GUI thread only: the popup menu, a child of the widget.
    QMenu* m_menu = nullptr;
};

}  // namespace ztr::imaging
