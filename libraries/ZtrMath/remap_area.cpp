#include "remap_area.h"

#include <QMouseEvent>
#include <QPainter>

using namespace ztr::mathlib;

namespace {

constexpr int kPinRow = 160;
constexpr int kPinStep = 20;
constexpr GraphRect kXAxisRect{5, 245, 295, 255};
constexpr GraphRect kYAxisRect{5, 5, 15, 255};
// The rows a dragged pin may take.
constexpr int kTopRow = 5;
constexpr int kBottomRow = 250;

}  // namespace

template <class Object>
Object* CRemapInnerDlg::Add(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->SetOwner(this);
    m_objects.push_back(std::move(object));
    return raw;
}

CRemapInnerDlg::CRemapInnerDlg(QWidget* parent)
    : QWidget(parent), m_samples(std::make_shared<CRemapSamples>()) {
    setObjectName("117");
    m_freeCurve = Add(std::make_unique<CFreePoint>(kCurveRect));
    m_function = Add(std::make_unique<CFunction>(kCurveRect));
    for (int i = 0; i < kPinCount; ++i) {
        auto pin = std::make_unique<CPnt>();
        pin->SetPoint((i + 1) * kPinStep, kPinRow);
        m_function->AddPin(Add(std::move(pin)));
    }
    m_xAxis = Add(std::make_unique<CAxis>(kXAxisRect));
    m_yAxis = Add(std::make_unique<CAxisY>(kYAxisRect));
}

CRemapInnerDlg::~CRemapInnerDlg() = default;

PixelFrame CRemapInnerDlg::FrameOf(const CGraphObj& curve) {
    return {curve.Rect().Width(), curve.Rect().Height(), curve.Rect().bottom};
}

void CRemapInnerDlg::ClearSamples() {
    m_samples->Clear();
}

void CRemapInnerDlg::ResetSamples(int n) {
    m_samples->Reset(n);
}

void CRemapInnerDlg::MapPinsToSamples(const std::vector<RemapPoint>& pins,
                                      const PixelFrame& frame) {
    m_samples->Map(pins, frame, m_ranges);
}

void CRemapInnerDlg::MapFreePointsToSamples(const std::vector<RemapPoint>& points,
                                            const PixelFrame& frame) {
    m_samples->Map(points, frame, m_ranges);
}

void CRemapInnerDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    for (const auto& object : m_objects) {
        const CGraphObj* raw = object.get();
        const bool axis = raw == m_xAxis || raw == m_yAxis;
        const bool freeCurve = raw == m_freeCurve;
        if (m_freeDrawing ? (axis || freeCurve) : !freeCurve)
            object->Draw(painter);
    }
}

void CRemapInnerDlg::ShowPosition(QPoint point, const CGraphObj& curve) {
    if (!onPosition)
        return;
    const CRemapSample value = MapPoint({point.x(), point.y()}, FrameOf(curve), m_ranges);
    onPosition(value.x, value.y);
}

void CRemapInnerDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (!m_freeDrawing) {
        for (const auto& object : m_objects) {
            auto* pin = dynamic_cast<CPnt*>(object.get());
            if (pin != nullptr && pin->Contains(point)) {
                m_draggedPin = pin;
                m_dragging = true;
                m_function->Invalidate();
                return;
            }
        }
        return;
    }
    m_dragging = true;
    m_captured = true;
    m_freeCurve->Invalidate();
}

void CRemapInnerDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const QPoint point = event->position().toPoint();
    if (!m_freeDrawing) {
        if (m_draggedPin == nullptr || point.y() < kTopRow || point.y() > kBottomRow)
            return;
        m_draggedPin->MoveTo(point.x(), point.y());
        m_function->Invalidate();
        ShowPosition(point, *m_function);
        return;
    }
    if (!m_captured)
        return;
    m_freeCurve->AddPoint(point.x(), point.y());
    ShowPosition(point, *m_freeCurve);
    m_freeCurve->Invalidate();
}

void CRemapInnerDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (!m_freeDrawing) {
        m_function->Invalidate();
        return;
    }
    m_freeCurve->Invalidate();
    m_captured = false;
}

void CRemapInnerDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    for (const auto& object : m_objects) {
        if (!object->Contains(point))
            continue;
        object->Edit();
        if (object.get() == m_xAxis) {
            m_ranges.xMin = m_xAxis->Minimum();
            m_ranges.xMax = m_xAxis->Maximum();
        } else if (object.get() == m_yAxis) {
            m_ranges.yMin = m_yAxis->Minimum();
            m_ranges.yMax = m_yAxis->Maximum();
        }
        if (onRangesChanged)
            onRangesChanged();
        return;
    }
}
