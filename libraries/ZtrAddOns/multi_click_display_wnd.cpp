#include "multi_click_display_wnd.h"

#include <cstring>

#include "media/image_view/display_geometry.h"

namespace ztr::addons {

CBodyJointsClkDisplayWnd::CBodyJointsClkDisplayWnd(IMultiClickOwner* owner)
    : CImageClickWnd(owner, "CBodyJointsClkDisplayWnd", ":/ZtrAddOns/icons/22019"),
      m_clicks(owner) {}

std::string CBodyJointsClkDisplayWnd::SetupMessage(const char* text) {
    // The display buffer's messages keep the name the window had when they were written.
    const bool display = std::strstr(text, "display buffer") != nullptr;
    return std::string(display ? "CMultiClkDisplayWnd::Init -- "
                               : "CBodyJointsClkDisplayWnd::Init -- ") +
           text;
}

const char* CBodyJointsClkDisplayWnd::UndrawableMessage() const {
    return "CBodyJointsClkDisplayWnd::HandlePaint -- Input image not convertible to DIB.\n";
}

void CBodyJointsClkDisplayWnd::OnWndLButtonDown(UINT /*nFlags*/, int x, int y) {
    m_clicks->Clicked(ztr::imageview::DisplayToSource({x, y}, ClientSize(), SourceSize()));
}

void CBodyJointsClkDisplayWnd::OnWndChange(int nChange) {
    if (nChange == ZTRWND_CHANGE_MINIMIZEWITHGUI) {
        m_clicks->MinimizeWithGUIChanged();
    }
    CImageClickWnd::OnWndChange(nChange);
}

}  // namespace ztr::addons
