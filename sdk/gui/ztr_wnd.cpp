// The public face of CZtrWnd: every operation carried over to the GUI thread.
#include "zontara/sdk/gui/ztr_wnd.h"

#include "gui_dispatcher.h"
#include "platform/qt/message_event.h"
#include "zontara/sdk/assertion.h"
#include "ztr_wnd_state.h"

namespace {

constexpr const char kDefaultClassName[] = "ZtrWnd";

}  // namespace

CZtrWnd::CZtrWnd()
    : m_pDispatcher(std::make_unique<ztr::sdk::gui::GuiDispatcher>()),
      m_pState(std::make_unique<State>()) {}

CZtrWnd::~CZtrWnd() {
    m_pDispatcher->Call([this] { DestroyOnGui(); });
    // Drops calls still queued, before the state they would touch goes.
    m_pDispatcher.reset();
}

BOOL CZtrWnd::Init(LPCSTR strClassName, UINT cxSource, UINT cySource, LPCSTR strTitle,
                   HWND hWndParent, DWORD dwFlags) {
    return m_pDispatcher->Call([=, this] {
        return InitOnGui(strClassName, cxSource, cySource, strTitle, hWndParent, dwFlags);
    });
}

BOOL CZtrWnd::Init(UINT cxSource, UINT cySource, LPCSTR strTitle, HWND hWndParent, DWORD dwFlags) {
    // Qt has no window classes to register: every such window shares one name.
    return Init(kDefaultClassName, cxSource, cySource, strTitle, hWndParent, dwFlags);
}

void CZtrWnd::Destroy() {
    m_pDispatcher->Call([this] { DestroyOnGui(); });
}

BOOL CZtrWnd::DestroyWindow() {
    m_pDispatcher->Call([this] { HideAsClose(); });
    return FALSE;
}

void CZtrWnd::SetSettings(const CZtrWndSettings* pSettings) {
    if (pSettings == nullptr) {
        return;
    }
    m_pDispatcher->Post([this, settings = *pSettings]() mutable {
        // Changing the record under an open window would leave the two disagreeing.
        if (!ZTR_BLOCK_CHECK(m_pState->widget.isNull(),
                             "CZtrWnd::SetSettings() called while the window exists.")) {
            return;
        }
        m_settings = settings;
        OnSetSettings(&m_settings);
    });
}

void CZtrWnd::GetSettings(CZtrWndSettings* pSettings) {
    if (pSettings == nullptr) {
        return;
    }
    m_pDispatcher->Call([this, pSettings] {
        if (!m_pState->widget.isNull() && !m_settings.bFullScreen) {
            SavePlacement();
        }
        *pSettings = m_settings;
        OnGetSettings(pSettings);
    });
}

void CZtrWnd::Show(BOOL bShow) {
    m_pDispatcher->Post([this, bShow] { ShowOnGui(bShow); });
}

void CZtrWnd::SetSourceSize(int cx, int cy) {
    m_pDispatcher->Post([this, cx, cy] {
        const SIZE old = m_pState->sizeSource;
        m_pState->sizeSource = {cx, cy};
        if (!m_settings.bFullScreen) {
            ApplyZoom(true);
        }
        OnSourceSize(old.cx, old.cy, cx, cy);
    });
}

void CZtrWnd::SetClientSize(int cx, int cy) {
    m_pDispatcher->Post([this, cx, cy] { TakeFreeClientSize(SIZE{cx, cy}); });
}

void CZtrWnd::SetMinTrackSize(int cx, int cy) {
    m_pDispatcher->Post([this, cx, cy] {
        m_pState->sizeMinTrack = {cx, cy};
        ApplyTrackLimits();
    });
}

void CZtrWnd::SetMaxTrackSize(int cx, int cy) {
    m_pDispatcher->Post([this, cx, cy] {
        m_pState->sizeMaxTrack = {cx, cy};
        ApplyTrackLimits();
    });
}

void CZtrWnd::SetCaption(BOOL bCaption) {
    m_pDispatcher->Post([this, bCaption] { SetCaptionOnGui(bCaption); });
}

void CZtrWnd::SetLockAspectRatio(BOOL bLock) {
    m_pDispatcher->Post([this, bLock] { SetLockAspectRatioOnGui(bLock); });
}

void CZtrWnd::SetMinimizeWithGUI(BOOL bMinimize) {
    m_pDispatcher->Post([this, bMinimize] {
        m_settings.bMinimizeWithGUI = bMinimize;
        OnWndChange(ZTRWND_CHANGE_MINIMIZEWITHGUI);
    });
}

void CZtrWnd::SetFullScreen(BOOL bFullScreen) {
    m_pDispatcher->Post([this, bFullScreen] { SetFullScreenOnGui(bFullScreen); });
}

void CZtrWnd::SetDisplayResMode(BOOL bChange) {
    m_pDispatcher->Post([this, bChange] { SetDisplayResModeOnGui(bChange); });
}

void CZtrWnd::SetDisplayResolution(int cx, int cy) {
    m_pDispatcher->Post([this, cx, cy] { SetDisplayResolutionOnGui(cx, cy); });
}

void CZtrWnd::SetZoomMode(int nMode) {
    m_pDispatcher->Post([this, nMode] { SetZoomModeOnGui(nMode); });
}

void CZtrWnd::SetZoomFactors(double dx, double dy) {
    m_pDispatcher->Post([this, dx, dy] {
        m_settings.nZoomMode = 0;
        m_settings.dZoomX = dx;
        m_settings.dZoomY = dy;
        if (!m_settings.bFullScreen && !Maximized()) {
            ApplyZoom(true);
            if (m_settings.bLockAspectRatio) {
                ApplyAspectLockToWindow();
            }
        }
        OnWndChange(ZTRWND_CHANGE_ZOOM);
    });
}

void CZtrWnd::SetWindowCursor(const QCursor& cursor) {
    m_pDispatcher->Post([this, cursor] {
        m_pState->cursor = cursor;
        if (!m_pState->cursorHidden) {
            ApplyCursor();
        }
    });
}

BOOL CZtrWnd::IsCreated() {
    return m_pDispatcher->Call([this] { return m_pState->created ? TRUE : FALSE; });
}

BOOL CZtrWnd::IsFullScreen() {
    return m_pDispatcher->Call([this] { return m_settings.bFullScreen ? TRUE : FALSE; });
}

BOOL CZtrWnd::IsLockAspectRatio() {
    return m_pDispatcher->Call([this] { return m_settings.bLockAspectRatio ? TRUE : FALSE; });
}

QMenu* CZtrWnd::GetPopupMenu() {
    return m_pDispatcher->Call([this] { return m_pState->popupMenu.get(); });
}

HWND CZtrWnd::GetSafeHwnd() {
    return m_pDispatcher->Call([this]() -> HWND {
        return m_pState->widget.isNull() ? nullptr : ztr::ToHwnd(m_pState->widget.data());
    });
}

void CZtrWnd::Invalidate() {
    m_pDispatcher->Post([this] {
        if (!m_pState->widget.isNull()) {
            m_pState->widget->update();
        }
    });
}
