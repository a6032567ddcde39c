// CZtrWnd: the SDK's top-level output window for blocks that show something outside the patch
// (image, text and graph displays, video output). It owns everything about the window that is
// not content: the frame, the popup menu (caption, aspect lock, minimise with the main window,
// zoom, full screen, display resolution), dragging, sizing with a locked aspect ratio, full screen
// on the nearest screen, hiding of the mouse cursor in full screen, and the settings record that
// the block keeps in its private data. A derived class draws the content in OnWndPaint.
//
// Threads: the window is a QWidget and lives on the GUI thread. Block code may call any operation
// from any thread: the call is carried out on the GUI thread, queued when it gives no result and
// waited for when it does (Init, Destroy, GetSettings and the queries). On the GUI thread a call
// runs at once. Every hook (On...) runs on the GUI thread. A thread that waits here while the GUI
// thread waits for it (for a lock it holds) waits for ever: call from a scheduler thread only
// without holding a lock that the hooks take. Destroy the window (Destroy, or the destructor) on
// the GUI thread or after the last call from other threads has returned. While there is no
// QApplication the calls run on the calling thread, no window can be made, and only the record
// changes.
//
// Closing the window by the user only hides it; the block destroys it.
#pragma once

#include <memory>

#include "platform/types.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

class QCursor;
class QMenu;
class QPainter;

// Window flags (dwFlags of Init).
inline constexpr DWORD ZTRWND_FIXEDFRAME = 0x80000000u;
inline constexpr DWORD ZTRWND_DRAGMOVE = 0x40000000u;
inline constexpr DWORD ZTRWND_CAPTION = 0x20000000u;
inline constexpr DWORD ZTRWND_TOOLCAPTION = 0x10000000u;
inline constexpr DWORD ZTRWND_CAPTIONTOGGLE = 0x08000000u;
inline constexpr DWORD ZTRWND_SYSMENU = 0x02000000u;
inline constexpr DWORD ZTRWND_MINIMIZEBOX = 0x01000000u;
inline constexpr DWORD ZTRWND_MAXIMIZEBOX = 0x00800000u;
inline constexpr DWORD ZTRWND_FULLSCREEN = 0x00400000u;
inline constexpr DWORD ZTRWND_DISPLAYRES = 0x00200000u;
inline constexpr DWORD ZTRWND_HIDECURSOR = 0x00100000u;
inline constexpr DWORD ZTRWND_ZOOM = 0x00080000u;
inline constexpr DWORD ZTRWND_LOCKASPECT = 0x00040000u;
inline constexpr DWORD ZTRWND_POPUPMENU = 0x00020000u;

// Mouse and key state of the mouse hooks' nFlags.
inline constexpr UINT MK_LBUTTON = 0x0001u;
inline constexpr UINT MK_RBUTTON = 0x0002u;
inline constexpr UINT MK_SHIFT = 0x0004u;
inline constexpr UINT MK_CONTROL = 0x0008u;
inline constexpr UINT MK_MBUTTON = 0x0010u;

// The nChange codes of OnWndChange.
enum ZtrWndChange {
    ZTRWND_CHANGE_VISIBILITY = 0,
    ZTRWND_CHANGE_CAPTION = 1,
    ZTRWND_CHANGE_MINIMIZEWITHGUI = 2,
    ZTRWND_CHANGE_LOCKASPECT = 3,
    ZTRWND_CHANGE_FULLSCREEN = 4,
    ZTRWND_CHANGE_DISPLAYRESMODE = 5,
    ZTRWND_CHANGE_DISPLAYRES = 6,
    ZTRWND_CHANGE_CLIENTSIZE = 7,
    ZTRWND_CHANGE_ZOOM = 8,
    ZTRWND_CHANGE_POSITION = 9,
};

// The popup menu's command identifiers.
inline constexpr UINT ID_ZTRWND_CAPTION = 32768;
inline constexpr UINT ID_ZTRWND_LOCKASPECT = 32769;
inline constexpr UINT ID_ZTRWND_MINIMIZEWITHGUI = 32770;
inline constexpr UINT ID_ZTRWND_ZOOM_QUARTER = 32772;  // to 32776: zoom modes 1 to 5
inline constexpr UINT ID_ZTRWND_FULLSCREEN = 32778;
inline constexpr UINT ID_ZTRWND_DISPLAYRES = 32779;
inline constexpr UINT ID_ZTRWND_RES_640X480 = 32780;  // to 32785: the resolution table

namespace ztr::sdk::gui {
class GuiDispatcher;
class ZtrWndWidget;
}  // namespace ztr::sdk::gui

class CZtrWnd {
public:
    CZtrWnd();
    // Destroys the window when it exists.
    virtual ~CZtrWnd();
    CZtrWnd(const CZtrWnd&) = delete;
    CZtrWnd& operator=(const CZtrWnd&) = delete;

    // ---- Virtual operations, in slot order.
    // Creates the window for content of cxSource x cySource, titled strTitle, owned by hWndParent
    // (a QWidget window, or NULL); strClassName names the window (its Qt object name). Shown when
    // the record says visible, full screen when it says so. FALSE when a window exists or none
    // can be made.
    virtual BOOL Init(LPCSTR strClassName, UINT cxSource, UINT cySource, LPCSTR strTitle,
                      HWND hWndParent, DWORD dwFlags);
    virtual BOOL Init(UINT cxSource, UINT cySource, LPCSTR strTitle, HWND hWndParent,
                      DWORD dwFlags);
    virtual void Destroy();
    virtual void OnSetSettings(CZtrWndSettings* pSettings) {}
    virtual void OnGetSettings(CZtrWndSettings* pSettings) {}
    virtual void OnWndShow() {}
    virtual void OnWndHide() {}
    virtual void OnWndClose() {}
    // Draws the content over the grey background.
    virtual void OnWndPaint(QPainter* pDC) {}
    virtual void OnCaptionChange(BOOL bCaption) {}
    virtual void OnWndMove(int xOld, int yOld, int xNew, int yNew) {}
    // The client size changed.
    virtual void OnWndSize(int cxOld, int cyOld, int cxNew, int cyNew) {}
    // The content size changed.
    virtual void OnSourceSize(int cxOld, int cyOld, int cxNew, int cyNew) {}
    virtual void OnWndMouseMove(UINT nFlags, int x, int y) {}
    virtual void OnWndLButtonDown(UINT nFlags, int x, int y) {}
    virtual void OnWndLButtonUp(UINT nFlags, int x, int y) {}
    virtual void OnWndLButtonDblClk(UINT nFlags, int x, int y) {}
    virtual void OnWndRButtonDown(UINT nFlags, int x, int y) {}
    virtual void OnWndRButtonUp(UINT nFlags, int x, int y) {}
    // FALSE suppresses the popup menu; pPoint is the click in client coordinates.
    virtual BOOL OnWndPopupMenu(POINT* pPoint) { return TRUE; }
    // Something the settings record holds changed (ZtrWndChange).
    virtual void OnWndChange(int nChange) {}
    // Behaves like a close by the user (the window is hidden, not destroyed); returns FALSE.
    virtual BOOL DestroyWindow();

    // ---- Non-virtual operations.
    // Only while no window exists.
    void SetSettings(const CZtrWndSettings* pSettings);
    void GetSettings(CZtrWndSettings* pSettings);
    void Show(BOOL bShow);
    void SetSourceSize(int cx, int cy);
    void SetClientSize(int cx, int cy);
    // Client limits for sizing by the user; 0 = none.
    void SetMinTrackSize(int cx, int cy);
    void SetMaxTrackSize(int cx, int cy);
    void SetCaption(BOOL bCaption);
    void SetLockAspectRatio(BOOL bLock);
    void SetMinimizeWithGUI(BOOL bMinimize);
    void SetFullScreen(BOOL bFullScreen);
    // Whether full screen switches the display to the chosen resolution. The display mode cannot
    // be changed here: full screen with a switch to a resolution other than the current one fails
    // as a refused change does (the window stays as it was, the record keeps the choice).
    void SetDisplayResMode(BOOL bChange);
    void SetDisplayResolution(int cx, int cy);
    void SetZoomMode(int nMode);
    void SetZoomFactors(double dx, double dy);
    // The cursor shown over the window (the standard arrow until one is set).
    void SetWindowCursor(const QCursor& cursor);
    BOOL IsCreated();
    BOOL IsFullScreen();
    BOOL IsLockAspectRatio();
    // The popup menu (NULL without ZTRWND_POPUPMENU or before Init), so that a derived window can
    // add its own actions. Use it on the GUI thread.
    QMenu* GetPopupMenu();
    // The window (a QWidget*); NULL when there is none.
    HWND GetSafeHwnd();
    // Asks for the content to be drawn again.
    void Invalidate();

private:
    friend class ztr::sdk::gui::ZtrWndWidget;
    struct State;

    // Everything below runs on the GUI thread.
    BOOL InitOnGui(LPCSTR strClassName, UINT cxSource, UINT cySource, LPCSTR strTitle,
                   HWND hWndParent, DWORD dwFlags);
    void CheckFlags(DWORD dwFlags);
    void PlaceInitially();
    void SavePlacement();
    void DestroyOnGui();
    void ShowOnGui(BOOL bShow);
    void HideAsClose();
    void ApplyFrame(bool fullScreen);
    void SetCaptionOnGui(BOOL bCaption);

    void ApplyZoom(bool fromFactors);
    void TakeFreeClientSize(SIZE client);
    void ApplyClientSize(SIZE client);
    void SetZoomModeOnGui(int nMode);
    void SetLockAspectRatioOnGui(BOOL bLock);
    void ApplyAspectLockToWindow();
    void ApplyTrackLimits();
    bool Maximized() const;

    void SetFullScreenOnGui(BOOL bFullScreen);
    void EnterFullScreen();
    void LeaveFullScreen();
    bool ChangeDisplayMode();
    void SetDisplayResModeOnGui(BOOL bChange);
    void SetDisplayResolutionOnGui(int cx, int cy);

    void BuildPopupMenu();
    void TrackPopupMenu(int x, int y);
    void OnCommand(UINT nID);
    void ApplyCursor();
    void ShowHiddenCursor();
    void OnCursorTimer();

    // The window's events, handed over by its widget.
    void HandlePaint(QPainter* painter);
    void HandleMouseMove(UINT flags, int x, int y, int globalX, int globalY);
    void HandleLButtonDown(UINT flags, int x, int y, int globalX, int globalY);
    void HandleLButtonUp(UINT flags, int x, int y);
    void HandleRButtonDown(UINT flags, int x, int y);
    void HandleRButtonUp(UINT flags, int x, int y);
    void HandleResize(int cx, int cy);
    void HandleMove(int xOld, int yOld, int xNew, int yNew);
    void HandleSpontaneousHide();
    bool HandleAltEnter();

    std::unique_ptr<ztr::sdk::gui::GuiDispatcher> m_pDispatcher;
    std::unique_ptr<State> m_pState;

protected:
    // The settings record; read and change it on the GUI thread (in the hooks).
    CZtrWndSettings m_settings;
    DWORD m_dwFlags = 0;
};
