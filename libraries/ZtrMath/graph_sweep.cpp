#include "graph_sweep.h"

#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "scalar_operations.h"

namespace ztr::mathlib {

namespace {

// A window cannot be larger (a size from a damaged patch may be): the strips' pixel positions stay
// far inside the integers.
constexpr int kLargestSide = 16777215;

// Far enough outside any plot for a value far outside the range to leave it steeply, near enough
// for the painter's integer coordinates.
constexpr double kFarOff = 1 << 20;

std::uint64_t IntegerSlot(std::uint64_t slot, int value) {
    std::uint32_t low;
    std::memcpy(&low, &value, sizeof low);
    return (slot & 0xFFFFFFFF00000000ULL) | low;
}

std::uint64_t RealSlot(double value) {
    std::uint64_t slot;
    std::memcpy(&slot, &value, sizeof slot);
    return slot;
}

}  // namespace

int GraphPicture::IntegerAt(int slot) const {
    const auto low = static_cast<std::uint32_t>(history[static_cast<std::size_t>(slot)]);
    int value;
    std::memcpy(&value, &low, sizeof value);
    return value;
}

double GraphPicture::RealAt(int slot) const {
    double value;
    std::memcpy(&value, &history[static_cast<std::size_t>(slot)], sizeof value);
    return value;
}

int GraphStepWidth(int width) {
    return std::max(1, width / kGraphSlots + (width % kGraphSlots > 0 ? 1 : 0));
}

void GraphSweep::Start(const GraphSettings& settings) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_picture.history.fill(kGraphEmptySlot);
    m_picture.isReal = settings.isReal;
    if (settings.isReal) {
        m_picture.minimum = settings.minimum;
        m_picture.maximum = settings.maximum;
    } else {
        m_picture.minimum = TruncateToInt(settings.minimum);
        m_picture.maximum = TruncateToInt(settings.maximum);
    }
    m_picture.range = m_picture.maximum - m_picture.minimum;
    m_picture.position = 0;
    m_autoRange = settings.autoRange;
    m_type = settings.type;
}

void GraphSweep::SetPlotSize(int width, int height) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_picture.width = std::clamp(width, 0, kLargestSide);
    m_picture.height = std::clamp(height, 0, kLargestSide);
}

void GraphSweep::AddIntSample(int value, bool valid) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto& slot = m_picture.history[static_cast<std::size_t>(m_picture.position)];
    slot = IntegerSlot(slot, valid ? value : kGraphInvalidInteger);
    if (valid && m_autoRange) {
        m_picture.maximum = std::max<double>(m_picture.maximum, value);
        m_picture.minimum = std::min<double>(m_picture.minimum, value);
        m_picture.range = m_picture.maximum - m_picture.minimum;
    }
    Advance();
}

void GraphSweep::AddDoubleSample(double value, bool valid) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_picture.history[static_cast<std::size_t>(m_picture.position)] =
        valid ? RealSlot(value) : kGraphEmptySlot;
    if (valid && m_autoRange) {
        if (value > m_picture.maximum)
            m_picture.maximum = value;
        if (value < m_picture.minimum)
            m_picture.minimum = value;
        m_picture.range = m_picture.maximum - m_picture.minimum;
    }
    Advance();
}

void GraphSweep::Advance() {
    ++m_picture.position;
    if (m_picture.position > kGraphSlots - 1 || m_picture.position >= m_picture.width)
        m_picture.position = 0;
}

GraphStep GraphSweep::Refresh() {
    std::lock_guard<std::mutex> guard(m_lock);
    const int step = GraphStepWidth(m_picture.width);
    const int position = m_picture.position;
    GraphStep result;
    if (position == 1) {
        result.kind = GraphStep::kClear;
    } else if (position > 1) {
        result.kind = GraphStep::kStrip;
        result.left = (position - 2) * step;
        result.right = (position - 1) * step;
    }
    if (position * step > m_picture.width)
        m_picture.position = 0;
    return result;
}

GraphPicture GraphSweep::Take() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_picture;
}

int GraphSweep::Type() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_type;
}

std::vector<std::string> GraphValueRows(const GraphPicture& picture) {
    std::vector<std::string> rows;
    rows.reserve(kGraphSlots);
    char text[64];
    for (int i = 0; i < kGraphSlots; ++i) {
        if (picture.isReal)
            std::snprintf(text, sizeof text, "%d - Val = %g", i, picture.RealAt(i));
        else
            std::snprintf(text, sizeof text, "%d - Val = %d", i, picture.IntegerAt(i));
        rows.emplace_back(text);
    }
    return rows;
}

int GraphY(const GraphPicture& picture, int slot) {
    if (picture.range == 0.0 || std::isnan(picture.range))
        return picture.height / 2;
    const double value = picture.isReal ? picture.RealAt(slot) : picture.IntegerAt(slot);
    const double y = picture.height * (picture.maximum - value) / picture.range;
    if (std::isnan(y))
        return picture.height / 2;
    return static_cast<int>(std::clamp(y, -kFarOff, picture.height + kFarOff));
}

void PaintGraph(QPainter& painter, const GraphPicture& picture) {
    if (picture.position < 2)
        return;
    const int step = GraphStepWidth(picture.width);
    QPolygon line(picture.position);
    for (int i = 0; i < picture.position; ++i)
        line[i] = QPoint(i * step, GraphY(picture, i));
    painter.drawPolyline(line);
}

}  // namespace ztr::mathlib
