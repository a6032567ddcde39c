// CBodyJointsClkDisplayWnd: the multi-click display's window, an image click window whose left
// button hands each click, in image pixels, to the block; it draws no selection of its own (the
// block draws the picked points into the frame it shows).
#pragma once

#include <string>

#include "media/click_view/image_click_wnd.h"

namespace ztr::addons {

class IMultiClickOwner : public ztr::clickview::IClickDisplayOwner {
public:
    // A left click at `image` (pixels of the image as it comes), on the GUI thread.
    virtual void Clicked(POINT image) = 0;
    // The user switched minimising with the main window from the window's menu.
    virtual void MinimizeWithGUIChanged() = 0;

protected:
    ~IMultiClickOwner() = default;
};

class CBodyJointsClkDisplayWnd : public ztr::clickview::CImageClickWnd {
public:
    explicit CBodyJointsClkDisplayWnd(IMultiClickOwner* owner);

protected:
    std::string SetupMessage(const char* text) override;
    const char* UndrawableMessage() const override;
    void OnWndLButtonDown(UINT nFlags, int x, int y) override;
    void OnWndChange(int nChange) override;

private:
    IMultiClickOwner* m_clicks;
};

}  // namespace ztr::addons
