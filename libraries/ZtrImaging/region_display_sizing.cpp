// CRectRegionDisplayWnd: the display size (zoom, sizing by the user, the aspect ratio), the
// caption, and the popup menu that changes them.
#include <QtWidgets/QMenu>

#include <algorithm>
#include <array>

#include "region_display_geometry.h"
#include "region_display_widget.h"
#include "region_display_window.h"

namespace ztr::imaging {

namespace {

struct MenuItem {
    UINT id;
    const char* text;
    int zoomMode;  // -1: not a zoom command
};

constexpr std::array<MenuItem, 7> kMenuItems = {{
    {ID_REGION_CAPTION, "Caption", -1},
    {ID_REGION_ASPECT, "Orig. Aspect Ratio", -1},
    {ID_REGION_ZOOM_QUARTER, "x1/4", kZoomQuarter},
    {ID_REGION_ZOOM_HALF, "x1/2", kZoomHalf},
    {ID_REGION_ZOOM_SOURCE, "Original Size", kZoomSource},
    {ID_REGION_ZOOM_DOUBLE, "x2", kZoomDouble},
    {ID_REGION_ZOOM_FOUR, "x4", kZoomFourTimes},
}};

bool SameSize(SIZE a, SIZE b) {
    return a.cx == b.cx && a.cy == b.cy;
}

}  // namespace

void CRectRegionDisplayWnd::FitToDisplay(bool creating) {
    const auto mode = static_cast<int>(m_record.zoomMode);
    if (mode >= kZoomQuarter && mode <= kZoomFourTimes) {
        m_display = ZoomedDisplaySize(mode, m_source);
    } else if (creating) {
        m_display = ScaledDisplaySize(m_source, m_record.scaleX, m_record.scaleY);
    } else if (m_source.cx > 0 && m_source.cy > 0) {
        m_record.scaleX = static_cast<double>(m_display.cx) / static_cast<double>(m_source.cx);
        m_record.scaleY = static_cast<double>(m_display.cy) / static_cast<double>(m_source.cy);
    }
    // The client area is exactly the display; the resize comes back as one of the window's own.
    if (m_widget != nullptr && !SameSize(SIZE{m_widget->width(), m_widget->height()}, m_display))
        m_widget->resize(m_display.cx, m_display.cy);
    m_frames.FitDisplay(m_display);
}

void CRectRegionDisplayWnd::ClientResized(SIZE client) {
    {
        CAutoSync lock(&m_lock);
        // The window's own fits arrive at the display size.
        if (!m_created || SameSize(client, m_display))
            return;
        // Sized by the user: a free size, held to the source's aspect ratio when asked.
        SIZE proposed = {std::max(client.cx, kMinSizedClient),
                         std::max(client.cy, kMinSizedClient)};
        if (m_record.aspect != 0)
            proposed = AspectCorrectedClient(proposed, m_source, EdgeOfChange(m_display, client));
        m_display = proposed;
        m_record.zoomMode = kZoomFree;
        FitToDisplay(false);
    }
    m_host.PrivateDataChanged();
}

void CRectRegionDisplayWnd::SetZoom(int mode) {
    {
        CAutoSync lock(&m_lock);
        m_record.zoomMode = static_cast<std::uint32_t>(mode);
        FitToDisplay(false);
    }
    m_host.PrivateDataChanged();
}

void CRectRegionDisplayWnd::ToggleAspect() {
    {
        CAutoSync lock(&m_lock);
        m_record.aspect = m_record.aspect != 0 ? 0 : 1;
        if (m_record.aspect != 0 && m_widget != nullptr) {
            // As if the bottom-right corner were dragged to where the window is.
            m_display = AspectCorrectedClient(SIZE{m_widget->width(), m_widget->height()}, m_source,
                                              SizingEdge::BottomRight);
            FitToDisplay(false);
        }
    }
    m_host.PrivateDataChanged();
}

void CRectRegionDisplayWnd::ToggleCaption() {
    {
        CAutoSync lock(&m_lock);
        if (m_widget == nullptr)
            return;
        m_record.caption = m_record.caption != 0 ? 0 : 1;
        ApplyFrameFlags();
        FitToDisplay(false);
    }
    m_host.PrivateDataChanged();
}

void CRectRegionDisplayWnd::BuildMenu() {
    m_menu = new QMenu(m_widget);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    for (std::size_t i = 0; i < kMenuItems.size(); ++i) {
        const MenuItem& item = kMenuItems[i];
        if (i == 2)
            m_menu->addSeparator();
        QAction* action = m_menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        action->setCheckable(true);
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, m_menu, [this, id] { Command(id); });
    }
}

void CRectRegionDisplayWnd::RightButtonDown(POINT point) {
    QMenu* menu;
    QPoint at;
    {
        CAutoSync lock(&m_lock);
        if (m_menu == nullptr || m_widget == nullptr)
            return;
        menu = m_menu;
        for (QAction* action : menu->actions()) {
            const UINT id = action->data().toUInt();
            bool checked = false;
            if (id == ID_REGION_CAPTION) {
                checked = m_record.caption != 0;
            } else if (id == ID_REGION_ASPECT) {
                checked = m_record.aspect != 0;
            } else {
                for (const MenuItem& item : kMenuItems) {
                    if (item.id == id && item.zoomMode >= 0)
                        checked = m_record.zoomMode == static_cast<std::uint32_t>(item.zoomMode);
                }
            }
            action->setChecked(checked);
        }
        at = m_widget->mapToGlobal(QPoint(point.x, point.y));
    }
    menu->popup(at);
}

void CRectRegionDisplayWnd::Command(UINT id) {
    if (id == ID_REGION_CAPTION) {
        ToggleCaption();
        return;
    }
    if (id == ID_REGION_ASPECT) {
        ToggleAspect();
        return;
    }
    for (const MenuItem& item : kMenuItems) {
        if (item.id == id && item.zoomMode >= 0)
            SetZoom(item.zoomMode);
    }
}

}  // namespace ztr::imaging
