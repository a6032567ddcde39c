#include "media/click_view/click_selection.h"

#include "media/click_view/click_geometry.h"
#include "media/image_view/display_geometry.h"

namespace ztr::clickview {

namespace {

bool Same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void ClickSelection::SetClickType(ClickType type) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_type = type;
}

ClickType ClickSelection::Type() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_type;
}

void ClickSelection::SetGeometry(SIZE image, SIZE client) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_image = image;
    m_client = client;
}

POINT ClickSelection::ToImage(POINT client) const {
    return imageview::DisplayToSource(client, m_client, m_image);
}

POINT ClickSelection::ToClient(POINT image) const {
    return imageview::SourceToDisplay(image, m_image, m_client);
}

POINT ClickSelection::ClientToImage(POINT client) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return ToImage(client);
}

POINT ClickSelection::ImageToClient(POINT image) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return ToClient(image);
}

RECT ClickSelection::StoredClientRect() const {
    const POINT topLeft = ToClient({m_selection[0], m_selection[1]});
    const POINT bottomRight = ToClient({m_selection[2], m_selection[3]});
    return MakeRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

ClickFeedback ClickSelection::Press(POINT at) {
    std::lock_guard<std::mutex> lock(m_lock);
    ClickFeedback feedback;
    m_captured = true;
    if (m_type == ClickType::Point) {
        const POINT picked = ToImage(at);
        m_selection[0] = picked.x;
        m_selection[1] = picked.y;
        m_new = true;
        return feedback;
    }
    // The mode follows the press point even when no move came before the press (a touch, a
    // window that just opened): the cursor shown before it told the same.
    const RECT stored = MakeRect(m_selection[0], m_selection[1], m_selection[2], m_selection[3]);
    m_moveMode = Contains(Shrunk(stored, kMoveMargin, kMoveMargin), ToImage(at));
    m_anchor = at;
    m_last = at;
    feedback.repaint = true;
    return feedback;
}

ClickFeedback ClickSelection::Move(POINT at) {
    std::lock_guard<std::mutex> lock(m_lock);
    ClickFeedback feedback;
    if (!m_captured) {
        if (m_type == ClickType::Rectangle) {
            const RECT stored =
                MakeRect(m_selection[0], m_selection[1], m_selection[2], m_selection[3]);
            m_moveMode = Contains(Shrunk(stored, kMoveMargin, kMoveMargin), ToImage(at));
            feedback.cursor =
                m_moveMode ? ClickFeedback::Cursor::SizeAll : ClickFeedback::Cursor::Arrow;
        }
        return feedback;
    }
    if (m_type == ClickType::Point) {
        const POINT picked = ToImage(ClampedToClient(at, m_client));
        m_selection[0] = picked.x;
        m_selection[1] = picked.y;
        m_new = true;
        feedback.changed = true;
        return feedback;
    }
    feedback.repaint = !Same(at, m_last);
    m_last = at;
    return feedback;
}

ClickFeedback ClickSelection::Release(POINT at) {
    std::lock_guard<std::mutex> lock(m_lock);
    ClickFeedback feedback;
    if (!m_captured)
        return feedback;
    m_captured = false;
    if (m_type == ClickType::Point)
        return feedback;
    const RECT dragged = m_moveMode
                             ? Offset(StoredClientRect(), at.x - m_anchor.x, at.y - m_anchor.y)
                             : MakeRect(m_anchor.x, m_anchor.y, at.x, at.y);
    const RECT kept = Intersection(Normalized(dragged), MakeRect(0, 0, m_client.cx, m_client.cy));
    const POINT topLeft = ToImage({kept.left, kept.top});
    const POINT bottomRight = ToImage({kept.right, kept.bottom});
    m_selection = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    m_new = true;
    m_last = at;
    feedback.repaint = true;
    feedback.changed = true;
    return feedback;
}

bool ClickSelection::Captured() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_captured;
}

bool ClickSelection::MoveMode() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_moveMode;
}

std::optional<RECT> ClickSelection::StoredInClient() const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_type != ClickType::Rectangle)
        return std::nullopt;
    return StoredClientRect();
}

std::optional<RECT> ClickSelection::BandInClient() const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_type != ClickType::Rectangle || !m_captured || Same(m_last, m_anchor))
        return std::nullopt;
    if (m_moveMode)
        return Offset(StoredClientRect(), m_last.x - m_anchor.x, m_last.y - m_anchor.y);
    return MakeRect(m_anchor.x, m_anchor.y, m_last.x, m_last.y);
}

Selection ClickSelection::Current() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_selection;
}

void ClickSelection::Restore(const Selection& selection) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_selection = selection;
}

bool ClickSelection::TakeNew(Selection* selection) {
    std::lock_guard<std::mutex> lock(m_lock);
    *selection = m_selection;
    const bool fresh = m_new;
    m_new = false;
    return fresh;
}

void ClickSelection::ForgetNew() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_new = false;
}

}  // namespace ztr::clickview
