// CImageClickWnd: the popup window of the click displays. It shows the frames its block hands it,
// converted to what the screen shows and scaled to the client area (ZtrImageView's frame buffer),
// and leaves the mouse to the window above it. The caption is always shown, and the left button
// never drags the window: it belongs to the clicks.
//
// Threads: Setup, the hooks and painting run on the GUI thread; ShowImage on the block's scheduler
// thread. The frame buffer's lock serialises the frames with painting and resizing.
#pragma once

#include <atomic>
#include <string>

#include "media/click_view/click_display_owner.h"
#include "media/image_view/frame_buffer.h"
#include "platform/types.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/sdk/gui/ztr_wnd.h"

namespace ztr::clickview {

// The window's capabilities: the display's without the caption toggle and without dragging by the
// left button.
inline constexpr DWORD kClickWndFlags = 0x23FE0000u;

class CImageClickWnd : public CZtrWnd {
public:
    // className names the window (its object name); iconPath is the Qt resource of its icon.
    CImageClickWnd(IClickDisplayOwner* owner, std::string className, std::string iconPath);
    ~CImageClickWnd() override;

    // ---- GUI thread
    // Creates the window for frames of `input` (titled `title`, owned by `parent`) and the buffers
    // that show them; FALSE, after the failure's message, when any of it cannot be made.
    BOOL Setup(const ZTR_IMAGE_INIT_DATA& input, const std::string& title, HWND parent);
    void Destroy() override;
    // The client area's size (0, 0 without a window).
    SIZE ClientSize();

    // ---- block's thread
    // Shows the frame (nothing before Setup has finished, or for a frame of another format).
    void ShowImage(IDTImage* frame, int interpolation);

    // ---- any thread
    SIZE SourceSize() const { return {m_source.cx.load(), m_source.cy.load()}; }
    bool IsReady() const { return m_frames.IsReady(); }
    // The frame buffer, for a window's own drawing and for tests.
    imageview::FrameBuffer& Frames() { return m_frames; }

protected:
    // The message of a failed set-up, as this window reports it.
    virtual std::string SetupMessage(const char* text) { return text; }
    // The message of a picture that cannot be drawn, reported once a set-up.
    virtual const char* UndrawableMessage() const {
        return "Input image not convertible to DIB.\n";
    }
    // Drawn over the picture (or over its "Unsupported" text), on the GUI thread.
    virtual void PaintOverlay(QPainter* /*painter*/) {}
    // The client size or the source size changed (GUI thread).
    virtual void GeometryChanged() {}

    IClickDisplayOwner* Owner() const { return m_owner; }

    void OnWndPaint(QPainter* pDC) override;
    void OnWndSize(int cxOld, int cyOld, int cxNew, int cyNew) override;
    void OnWndClose() override;
    void OnWndChange(int nChange) override;

private:
    void FollowZoom();

    IClickDisplayOwner* m_owner;
    std::string m_className;
    std::string m_iconPath;
    imageview::FrameBuffer m_frames;
    struct AtomicSize {
        std::atomic<LONG> cx{0};
        std::atomic<LONG> cy{0};
    } m_source;
    // The window shows frames at their own size (zoom x1, not full screen): no scaling then.
    std::atomic<bool> m_atSourceSize{true};
};

}  // namespace ztr::clickview
