// CZtrWnd: the popup menu and its commands.
#include <QtWidgets/QMenu>

#include <array>

#include "zontara/sdk/gui/ztr_wnd.h"
#include "ztr_wnd_state.h"

namespace {

struct ZoomItem {
    UINT id;
    const char* text;
};
constexpr std::array<ZoomItem, 5> kZoomItems = {{
    {ID_ZTRWND_ZOOM_QUARTER, "Zoom x1/4"},
    {ID_ZTRWND_ZOOM_QUARTER + 1, "Zoom x1/2"},
    {ID_ZTRWND_ZOOM_QUARTER + 2, "Zoom x1 (Orig.)"},
    {ID_ZTRWND_ZOOM_QUARTER + 3, "Zoom x2"},
    {ID_ZTRWND_ZOOM_QUARTER + 4, "Zoom x4"},
}};

struct Resolution {
    LONG cx;
    LONG cy;
    const char* text;
};
constexpr std::array<Resolution, 6> kResolutions = {{
    {640, 480, "640x480"},
    {800, 600, "800x600"},
    {1024, 768, "1024x768"},
    {1152, 864, "1152x864"},
    {1280, 1024, "1280x1024"},
    {1600, 1200, "1600x1200"},
}};

// The zoom mode of a zoom command (1 to 5).
int ZoomModeOf(UINT id) {
    return static_cast<int>(id - ID_ZTRWND_ZOOM_QUARTER) + 1;
}

}  // namespace

void CZtrWnd::BuildPopupMenu() {
    State& st = *m_pState;
    auto menu = std::make_unique<QMenu>();
    const auto add = [this, &st](QMenu* into, UINT id, const char* text) {
        QAction* action = into->addAction(QString::fromLatin1(text));
        action->setData(id);
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, into, [this, id] { OnCommand(id); });
        st.commands[id] = action;
    };
    const DWORD f = m_dwFlags;
    if ((f & ZTRWND_CAPTIONTOGGLE) != 0) {
        add(menu.get(), ID_ZTRWND_CAPTION, "Caption");
    }
    if ((f & ZTRWND_LOCKASPECT) != 0) {
        add(menu.get(), ID_ZTRWND_LOCKASPECT, "Lock Aspect Ratio");
    }
    add(menu.get(), ID_ZTRWND_MINIMIZEWITHGUI, "Minimize with GUI");
    if ((f & ZTRWND_ZOOM) != 0) {
        menu->addSeparator();
        for (const ZoomItem& item : kZoomItems) {
            add(menu.get(), item.id, item.text);
        }
    }
    if ((f & ZTRWND_FULLSCREEN) != 0) {
        menu->addSeparator();
        add(menu.get(), ID_ZTRWND_FULLSCREEN, "Full Screen");
        if ((f & ZTRWND_DISPLAYRES) != 0) {
            add(menu.get(), ID_ZTRWND_DISPLAYRES, "Set display res.");
            st.resolutionMenu = menu->addMenu(QStringLiteral("Resolution"));
            for (std::size_t i = 0; i < kResolutions.size(); ++i) {
                add(st.resolutionMenu, ID_ZTRWND_RES_640X480 + static_cast<UINT>(i),
                    kResolutions[i].text);
            }
        }
    }
    st.popupMenu = std::move(menu);
}

void CZtrWnd::TrackPopupMenu(int x, int y) {
    State& st = *m_pState;
    POINT point = {x, y};
    if (!OnWndPopupMenu(&point)) {
        return;
    }
    const auto set = [&st](UINT id, bool checked, bool enabled) {
        const auto found = st.commands.find(id);
        if (found != st.commands.end()) {
            found->second->setChecked(checked);
            found->second->setEnabled(enabled);
        }
    };
    const bool full = m_settings.bFullScreen != FALSE;
    const bool maximized = Maximized();
    const bool fixed = full || maximized;
    set(ID_ZTRWND_CAPTION, m_settings.bCaption != FALSE, !fixed);
    set(ID_ZTRWND_LOCKASPECT, m_settings.bLockAspectRatio != FALSE, !fixed);
    set(ID_ZTRWND_MINIMIZEWITHGUI, m_settings.bMinimizeWithGUI != FALSE, true);
    for (const ZoomItem& item : kZoomItems) {
        set(item.id, m_settings.nZoomMode == ZoomModeOf(item.id), !fixed);
    }
    set(ID_ZTRWND_FULLSCREEN, full, !maximized);
    set(ID_ZTRWND_DISPLAYRES, m_settings.bChangeDisplayRes != FALSE, !st.multiMonitor);
    if (st.resolutionMenu != nullptr) {
        st.resolutionMenu->setEnabled(m_settings.bChangeDisplayRes != FALSE);
    }
    for (std::size_t i = 0; i < kResolutions.size(); ++i) {
        const bool current = m_settings.sizeDisplayRes.cx == kResolutions[i].cx &&
                             m_settings.sizeDisplayRes.cy == kResolutions[i].cy;
        set(ID_ZTRWND_RES_640X480 + static_cast<UINT>(i), current, true);
    }
    ShowHiddenCursor();
    st.cursorTimer->stop();
    st.popupMenu->popup(st.widget->mapToGlobal(QPoint(point.x, point.y)));
}

void CZtrWnd::OnCommand(UINT nID) {
    switch (nID) {
        case ID_ZTRWND_CAPTION:
            SetCaptionOnGui(!m_settings.bCaption);
            return;
        case ID_ZTRWND_LOCKASPECT:
            SetLockAspectRatioOnGui(!m_settings.bLockAspectRatio);
            return;
        case ID_ZTRWND_MINIMIZEWITHGUI:
            m_settings.bMinimizeWithGUI = !m_settings.bMinimizeWithGUI;
            OnWndChange(ZTRWND_CHANGE_MINIMIZEWITHGUI);
            return;
        case ID_ZTRWND_FULLSCREEN:
            SetFullScreenOnGui(!m_settings.bFullScreen);
            return;
        case ID_ZTRWND_DISPLAYRES:
            SetDisplayResModeOnGui(!m_settings.bChangeDisplayRes);
            return;
        default:
            break;
    }
    if (nID >= kZoomItems.front().id && nID <= kZoomItems.back().id) {
        SetZoomModeOnGui(ZoomModeOf(nID));
    } else if (nID >= ID_ZTRWND_RES_640X480 && nID < ID_ZTRWND_RES_640X480 + kResolutions.size()) {
        const Resolution& resolution = kResolutions[nID - ID_ZTRWND_RES_640X480];
        SetDisplayResolutionOnGui(resolution.cx, resolution.cy);
    }
}
