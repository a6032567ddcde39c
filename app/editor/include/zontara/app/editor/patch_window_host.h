// What the patch view's mouse and key handling needs of the window the patch is shown in: the
// cursor kinds, the mouse capture, the status and balloon texts, the focus, the visible area and
// scrolling, a repaint of the drag feedback, the document's modified state and the menus. The
// patch window (CZontaraView) implements it; a patch without a window has none.
#pragma once

#include <string>

#include "platform/types.h"
#include "zontara/app/editor/font_record.h"

class CBlockType;
class CPatchView;

// The cursor kinds the patch window shows.
inline constexpr int kCursorArrow = 0;
inline constexpr int kCursorNo = 1;
inline constexpr int kCursorCross = 2;
inline constexpr int kCursorMove = 3;
inline constexpr int kCursorObject = 4;
inline constexpr int kCursorCopy = 5;
inline constexpr int kCursorUpArrow = 8;
inline constexpr int kCursorLinkCheck = 9;
inline constexpr int kCursorSizeNWSE = 10;
inline constexpr int kCursorSizeNESW = 11;
inline constexpr int kCursorSizeWE = 12;
inline constexpr int kCursorSizeNS = 13;
inline constexpr int kCursorText = 14;

// Mouse flags as the window passes them.
inline constexpr UINT kMouseFlagShift = 4;
inline constexpr UINT kMouseFlagControl = 8;

// Key codes of the keys the patch view handles.
inline constexpr UINT kKeyShift = 0x10;
inline constexpr UINT kKeyControl = 0x11;
inline constexpr UINT kKeyEscape = 0x1B;
inline constexpr UINT kKeyLeft = 0x25;
inline constexpr UINT kKeyUp = 0x26;
inline constexpr UINT kKeyRight = 0x27;
inline constexpr UINT kKeyDown = 0x28;
inline constexpr UINT kKeyDelete = 0x2E;

class CPatchWindowHost {
public:
    virtual int GetCursorMode() const = 0;
    virtual void SetCursorMode(int nKind) = 0;
    virtual void RestoreCursorMode() = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouseCapture() = 0;
    virtual bool HasMouseCapture() const = 0;
    // "" restores the idle text.
    virtual void SetStatusText(const std::string& strText) = 0;
    // "" hides the balloon.
    virtual void SetBalloonText(const std::string& strText) = 0;
    virtual void FocusWindow() = 0;
    // The mouse position in logical units and its snapped copy; false when unknown.
    virtual bool GetCursorPoint(POINT& raw, POINT& snapped) const = 0;
    // The client area's size in device units.
    virtual SIZE GetClientSize() const = 0;
    // Scrolls so that the logical point is the top-left of the window.
    virtual void ScrollTo(POINT point) = 0;
    // The drag feedback changed: the window paints it again.
    virtual void RefreshFeedback() = 0;
    virtual void MarkDocumentModified() = 0;
    virtual void ClearDocumentModified() = 0;
    // The document's file ("" when never saved).
    virtual std::string GetDocumentPath() const = 0;
    // The background menu ("Patch") and the menu of a multiple selection, at a device point.
    virtual void ShowBackgroundMenu(POINT point) = 0;
    virtual void ShowSelectionMenu(POINT point) = 0;
    // A command as the menus send it (the object's dialog of a double click).
    virtual void SendCommand(UINT nCommand) = 0;
    // Whether SHIFT is held now (the arrow keys move by one unit then).
    virtual bool IsShiftHeld() const = 0;
    // A timer of the window that fires the command control of the identifier every period (ms).
    virtual void StartCommandTimer(UINT nControlID, int nPeriod) = 0;
    virtual void StopCommandTimer(UINT nControlID) = 0;
    // The system's font and colour choosers, starting with the given values; false when
    // cancelled.
    virtual bool ChooseFont(LOGFONT& font, COLORREF& color) = 0;
    virtual bool ChooseColor(COLORREF& color) = 0;
    // The block tree selects the item of the path, else one of the block type.
    virtual void LocateBlockType(const std::string& strPath, CBlockType* pBlockType) = 0;

protected:
    ~CPatchWindowHost() = default;
};
