// What the graph display plots: the last values of its input in 256 history slots, written from
// left to right across the plot and started again on a cleared plot at the right edge, scaled
// between a minimum and a maximum that may widen as values arrive.
//
// The block's scheduler thread adds the samples; the window on the GUI thread sets the plot's size
// and paints from copies (GraphPicture), so neither ever sees the other's half-written state.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class QPainter;

namespace ztr::mathlib {

inline constexpr int kGraphSlots = 256;
// A slot holds an integer (its low four bytes) or a double. Unwritten slots read as integer 0 and
// as the smallest positive normalised double, which is also the mark of an invalid real sample.
inline constexpr std::uint64_t kGraphEmptySlot = 0x0010000000000000ULL;
inline constexpr int kGraphInvalidInteger = INT32_MIN;

// How the display starts a run.
struct GraphSettings {
    bool isReal = false;
    // Integer data takes them truncated toward zero.
    double minimum = 0.0;
    double maximum = 100.0;
    bool autoRange = true;
    int type = 0;
};

// A copy of the sweep, for painting and for the value list.
struct GraphPicture {
    std::array<std::uint64_t, kGraphSlots> history{};
    bool isReal = false;
    double minimum = 0.0;
    double maximum = 100.0;
    double range = 100.0;
    // Slots written in the current sweep.
    int position = 0;
    // The plot's inside, in pixels.
    int width = 0;
    int height = 0;

    int IntegerAt(int slot) const;
    double RealAt(int slot) const;
};

// What the plot must do after a sample.
struct GraphStep {
    enum Kind { kNothing, kClear, kStrip };
    Kind kind = kNothing;
    // The strip to paint again, over the whole height: [left, right).
    int left = 0;
    int right = 0;
};

// Pixels per sample on a plot `width` pixels wide: a sweep never holds more than 256 samples.
int GraphStepWidth(int width);

class GraphSweep {
public:
    GraphSweep() { m_picture.history.fill(kGraphEmptySlot); }

    // Empties the history and takes the run's settings; the plot keeps its size.
    void Start(const GraphSettings& settings);
    // The plot's inside (GUI thread, on creation and resizing).
    void SetPlotSize(int width, int height);

    // Stores the value, or the invalid mark, at the write position and moves on; a valid value
    // outside the range widens it when automatic ranging is on.
    void AddIntSample(int value, bool valid);
    void AddDoubleSample(double value, bool valid);
    // After a sample: what the plot must paint, with the wrap at the right edge.
    GraphStep Refresh();

    GraphPicture Take() const;
    int Type() const;

private:
    // Moves the write position on past the slot just written.
    void Advance();

    mutable std::mutex m_lock;
    GraphPicture m_picture;
    bool m_autoRange = true;
    int m_type = 0;
};

// The value list's rows: "<i> - Val = <value>" for the 256 slots, in slot order.
std::vector<std::string> GraphValueRows(const GraphPicture& picture);

// The height on the plot of slot `slot`: the maximum at the top edge, the minimum at the bottom; a
// plot without range draws across its middle.
int GraphY(const GraphPicture& picture, int slot);

// The polyline of the current sweep, with the painter's pen, in the plot's coordinates.
void PaintGraph(QPainter& painter, const GraphPicture& picture);

}  // namespace ztr::mathlib
