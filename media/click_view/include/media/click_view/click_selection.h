// ClickSelection: what a user picks with the left mouse button on a click display, a point or a
// rectangle in pixels of the image as it comes (y counted from the top of the picture as shown).
//
// The window hands over its mouse events in client coordinates together with the geometry (the
// image's size and the client size the image is scaled to); the selection turns them into image
// pixels, x * image width / client width with the quotient truncated toward zero, and keeps the
// four words of the selection (a point uses the first two) and whether a new one waits to be sent.
//
// Point: a press picks the point; a move with the button held picks it anew, clamped to the client
// area's last column and row. Rectangle: a press more than 4 image pixels inside the stored
// rectangle moves it, any other press starts a new one; the release stores the dragged rectangle
// normalised and clipped to the client area (0, 0, 0, 0 when nothing of it is inside).
//
// Threads: the mouse events come on the GUI thread, the block reads and takes the selection on its
// scheduler thread; one lock guards every member, so a selection is always read whole.
#pragma once

#include <array>
#include <mutex>
#include <optional>

#include "platform/types.h"

namespace ztr::clickview {

enum class ClickType { Point = 0, Rectangle = 1 };

// The four words: x0, y0 (point, or rectangle top left), x1, y1 (rectangle bottom right).
using Selection = std::array<int, 4>;

// What the window does after a mouse event.
struct ClickFeedback {
    enum class Cursor { Keep, Arrow, SizeAll };
    bool repaint = false;
    // The selection changed: the block's private data with it.
    bool changed = false;
    Cursor cursor = Cursor::Keep;
};

class ClickSelection {
public:
    // How far inside its border a press must fall to move the stored rectangle (image pixels).
    static constexpr LONG kMoveMargin = 4;

    void SetClickType(ClickType type);
    ClickType Type() const;
    // The image's size and the client size it is shown at.
    void SetGeometry(SIZE image, SIZE client);

    // ---- GUI thread: mouse events in client coordinates.
    ClickFeedback Press(POINT at);
    ClickFeedback Move(POINT at);
    ClickFeedback Release(POINT at);
    // Whether a press is being tracked (the window holds the mouse).
    bool Captured() const;
    bool MoveMode() const;

    // ---- what the window draws, in client coordinates
    // The stored rectangle (rectangle mode only).
    std::optional<RECT> StoredInClient() const;
    // The band being dragged: the new rectangle or the moved one (while a drag is under way).
    std::optional<RECT> BandInClient() const;

    // ---- the block
    Selection Current() const;
    void Restore(const Selection& selection);
    // The selection and whether it is new since the last take (which this take ends).
    bool TakeNew(Selection* selection);
    void ForgetNew();

    // The mappings between client and image pixels of the current geometry.
    POINT ClientToImage(POINT client) const;
    POINT ImageToClient(POINT image) const;

private:
    POINT ToImage(POINT client) const;
    POINT ToClient(POINT image) const;
    RECT StoredClientRect() const;

    mutable std::mutex m_lock;
    ClickType m_type = ClickType::Point;
    SIZE m_image{0, 0};
    SIZE m_client{0, 0};
    Selection m_selection{0, 0, 0, 0};
    bool m_new = false;
    bool m_captured = false;
    bool m_moveMode = false;
    POINT m_anchor{0, 0};
    POINT m_last{0, 0};
};

}  // namespace ztr::clickview
