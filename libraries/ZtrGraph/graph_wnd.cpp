#include "graph_wnd.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

CGraphWnd::~CGraphWnd() = default;

void CGraphWnd::Create(const std::string& title, HWND hWndParent) {
    if (!Init("ZtrGraphWnd", kGraphDefaultWidth, kGraphDefaultHeight, title.c_str(), hWndParent,
              kGraphWndFlags)) {
        return;
    }
    if (auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd())) {
        widget->setWindowIcon(QIcon(QStringLiteral(":/ZtrGraph/icons/22004")));
    }
    SetMinTrackSize(kGraphDefaultWidth / 4, kGraphDefaultHeight / 4);
    RemoveSmallZooms();
    m_lastFullScreen = IsFullScreen() != FALSE;
    {
        std::unique_lock hold(m_plotGuard);
        m_pPlot = MakePlot();
    }
    if (!ApplySettings()) {
        m_owner->ReportGraphError(TakeErrorText());
        return;
    }
    {
        std::shared_lock hold(m_plotGuard);
        if (IsFullScreen()) {
            auto* widget = reinterpret_cast<QWidget*>(GetSafeHwnd());
            if (widget != nullptr) {
                m_pPlot->SetSize(widget->width(), widget->height());
            }
        } else {
            const SIZE size = m_pPlot->GetSize();
            SetSourceSize(size.cx, size.cy);
        }
    }
    m_ready = true;
}

void CGraphWnd::RemoveSmallZooms() {
    QMenu* menu = GetPopupMenu();
    if (menu == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        const UINT id = action->data().toUInt();
        if (id == ID_ZTRWND_ZOOM_QUARTER || id == ID_ZTRWND_ZOOM_QUARTER + 1) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
}

BOOL CGraphWnd::ApplySettings() {
    const CGraphSettings settings = m_owner->GraphSettings();
    std::shared_lock hold(m_plotGuard);
    if (!m_pPlot) {
        return TRUE;
    }
    const BOOL applied = m_pPlot->SetSettings(settings);
    m_axisX = settings.X;
    m_axisY = settings.Y;
    OnSettingsApplied(*m_pPlot);
    Invalidate();
    return applied;
}

std::string CGraphWnd::TakeErrorText() {
    std::shared_lock hold(m_plotGuard);
    return m_pPlot ? m_pPlot->TakeErrorText() : std::string();
}

void CGraphWnd::Clear() {
    std::shared_lock hold(m_plotGuard);
    if (m_pPlot) {
        ClearPlot(*m_pPlot);
    }
}

void CGraphWnd::Destroy() {
    BeforeDestroy();
    m_ready = false;
    {
        std::unique_lock hold(m_plotGuard);
        m_pPlot.reset();
    }
    CZtrWnd::Destroy();
}

void CGraphWnd::OnWndPaint(QPainter* pDC) {
    std::shared_lock hold(m_plotGuard);
    if (m_pPlot) {
        m_pPlot->Paint(pDC);
    }
}

void CGraphWnd::OnWndSize(int /*cxOld*/, int /*cyOld*/, int cxNew, int cyNew) {
    std::shared_lock hold(m_plotGuard);
    if (m_pPlot) {
        m_pPlot->SetSize(cxNew, cyNew);
    }
}

void CGraphWnd::OnWndClose() {
    m_owner->OnGraphClosed();
}

void CGraphWnd::OnWndChange(int nChange) {
    const bool fullScreen = IsFullScreen() != FALSE;
    // Entering or leaving full screen resizes and moves the window too; neither is a change of
    // the patch, nor is anything while the window fills the screen.
    const bool fullScreenResize = fullScreen || fullScreen != m_lastFullScreen;
    if (nChange == ZTRWND_CHANGE_FULLSCREEN) {
        m_lastFullScreen = fullScreen;
    }
    if (!m_ready || nChange == ZTRWND_CHANGE_FULLSCREEN || fullScreenResize) {
        return;
    }
    m_owner->OnGraphSettingsChanged();
}
