// FrameBuffer: the frame a display window shows, handed from the block's thread to the GUI thread.
// The block's thread brings each frame in (Push: converted and scaled into the window's own
// buffer, so the input is free again as soon as the call returns); the GUI thread makes the
// buffers (Setup), fits them to the client area (Resize), paints from them (Paint) and gives them
// back (Teardown). One lock serialises all of these, so a frame is never painted half-written and
// the buffer is never re-made under a conversion. The ready flag, set last by Setup and cleared
// first by Teardown, keeps Push away from buffers that are not fully made: frames before it are
// dropped.
//
// Nothing here calls out of the buffer (messages, window updates): the caller reports and asks
// for a repaint after the call, with the lock released.
#pragma once

#include <mutex>

#include "media/image_view/frame_converter.h"

class QPainter;

namespace ztr::imageview {

class FrameBuffer {
public:
    enum class Painted { Nothing, Picture, Unsupported };

    // ---- GUI thread
    // Makes the buffers for frames of the input's format at the display size; NULL when ready,
    // otherwise the message to report (the buffer then stays not ready). Arms the once-only
    // report of an undrawable picture.
    const char* Setup(const ZTR_IMAGE_INIT_DATA& input, SIZE display);
    // The display size changed: the display buffer is made anew at it and the scaling chosen.
    void Resize(SIZE display);
    // Paints the display buffer at the painter's origin; when it cannot be drawn, the red
    // "Unsupported" / "Format" lines centred in the client area, and *reportNow is true the first
    // time after Setup (false otherwise). Nothing without a display buffer.
    Painted Paint(QPainter* painter, SIZE client, bool* reportNow);
    // Whether a paint covers the whole client area with the picture (no background to erase).
    bool Drawable();
    // Not ready any more, then every buffer given back.
    void Teardown();

    // ---- block's thread
    // Brings the frame into the display buffer (see FrameConverter::Show); false, with nothing
    // changed, before Setup has finished or for a frame of another format.
    bool Push(IDTImage* frame, bool sourceSize, int interpolation);

    // ---- any thread
    bool IsReady() const;
    // Runs fn(FrameConverter&) under the lock (for a window's own drawing and for tests).
    template <class Fn>
    auto WithConverter(Fn fn) {
        std::lock_guard<std::mutex> lock(m_lock);
        return fn(m_converter);
    }

private:
    mutable std::mutex m_lock;
    FrameConverter m_converter;
    bool m_ready = false;
    bool m_reportOnce = true;
};

}  // namespace ztr::imageview
