// CDisplayWnd: the Display block's window, the SDK's display window showing the frames of the
// block's input. Frames come from the block's scheduler thread (SetImage): they are converted and
// scaled into the window's own buffer under its lock and the window is asked to paint again, so
// the input is free as soon as the call returns and the scheduler thread never waits for the GUI.
// Set-up, sizing, painting and destruction run on the GUI thread.
#pragma once

#include <atomic>

#include "media/image_view/frame_buffer.h"
#include "platform/types.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/sdk/gui/ztr_wnd.h"

namespace ztr::extras {

// What the window tells the block that owns it (on the GUI thread).
class IDisplayWndOwner {
public:
    virtual void OnDisplayMessage(const char* text, bool error) = 0;
    // The user closed the window (it is only hidden).
    virtual void OnDisplayClosed() = 0;
    // Something the block keeps in its private data changed.
    virtual void OnDisplaySettingsChanged() = 0;

protected:
    ~IDisplayWndOwner() = default;
};

// The window's capabilities: context menu, aspect lock, zoom, full screen with the display
// resolutions and a hidden cursor, the caption item and caption toggling, caption shown, sizing
// border, system menu, minimise and maximise boxes, dragging with the left button.
inline constexpr DWORD kDisplayWndFlags = 0x6BFE0000u;

class CDisplayWnd : public CZtrWnd {
public:
    explicit CDisplayWnd(IDisplayWndOwner* owner) : m_owner(owner) {}
    ~CDisplayWnd() override;

    // ---- GUI thread
    // Makes the window for frames of the input's format, titled and owned as given, and the
    // buffers; true when both are ready.
    bool Setup(const ZTR_IMAGE_INIT_DATA& input, const char* title, HWND parent, UINT icon,
               DWORD flags = kDisplayWndFlags, const char* className = "ZtrImageDisplay");
    // Gives the buffers back (not ready first), then the window.
    void Destroy() override;

    // ---- scheduler thread
    // Converts and scales the frame into the window's buffer and has it painted; nothing before
    // the set-up has finished.
    void SetImage(IDTImage* frame);
    // The interpolation of the scaling (IPL_INTER_NN, _LINEAR or _CUBIC).
    void SetInterpolation(int code) { m_interpolation = code; }

    // ---- any thread
    bool IsReady() const { return m_buffer.IsReady(); }
    BOOL MinimizeWithGui() const { return m_minimizeWithGui ? TRUE : FALSE; }
    // The frame path, for the window's tests.
    ztr::imageview::FrameBuffer& Buffer() { return m_buffer; }

    void OnSetSettings(CZtrWndSettings* pSettings) override;
    void OnWndPaint(QPainter* pDC) override;
    void OnWndSize(int cxOld, int cyOld, int cxNew, int cyNew) override;
    void OnWndClose() override;
    void OnWndChange(int nChange) override;

private:
    SIZE ClientSize();
    // Whether frames are shown at their own size: zoom x1 outside full screen.
    void FollowZoom();

    IDisplayWndOwner* m_owner;
    ztr::imageview::FrameBuffer m_buffer;
    std::atomic<int> m_interpolation{0};
    std::atomic<bool> m_sourceSize{true};
    std::atomic<bool> m_minimizeWithGui{true};
};

}  // namespace ztr::extras
