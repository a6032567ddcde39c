// CClickDisplayWnd: the click display's window, an image click window whose left button picks a
// point or drags a rectangle (ClickSelection). The stored rectangle and the band being dragged are
// drawn over the picture with a dotted grey pen that inverts what lies beneath, so the outline
// shows on any picture.
#pragma once

#include <string>

#include "media/click_view/click_selection.h"
#include "media/click_view/image_click_wnd.h"

namespace ztr::clickview {

class CClickDisplayWnd : public CImageClickWnd {
public:
    CClickDisplayWnd(IClickDisplayOwner* owner, std::string className, std::string iconPath);

    ClickSelection& Selection() { return m_selection; }

protected:
    void PaintOverlay(QPainter* painter) override;
    void GeometryChanged() override;
    void OnWndMouseMove(UINT nFlags, int x, int y) override;
    void OnWndLButtonDown(UINT nFlags, int x, int y) override;
    void OnWndLButtonUp(UINT nFlags, int x, int y) override;

private:
    void Apply(const ClickFeedback& feedback);

    ClickSelection m_selection;
};

}  // namespace ztr::clickview
