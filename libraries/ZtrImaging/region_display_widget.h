// The Qt window of the region display (GUI thread only): it hands its events to its
// CRectRegionDisplayWnd and draws what the window object paints. Closing it only hides it.
#pragma once

#include <QtWidgets/QWidget>

#include "platform/qt/message_event.h"

namespace ztr::imaging {

class CRectRegionDisplayWnd;

class RegionDisplayWidget : public QWidget {
public:
    RegionDisplayWidget(CRectRegionDisplayWnd* owner, QWidget* parent, Qt::WindowFlags flags);
    // Tells the owner, so that it forgets the widget also when its parent deletes it.
    ~RegionDisplayWidget() override;
    // After this the widget calls its owner no more.
    void Detach() { m_owner = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CRectRegionDisplayWnd* m_owner;
    ztr::WindowRegistration m_registration{this};
};

}  // namespace ztr::imaging
