#include "centroids_calc_figure.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

#include "centroids_calc_layout.h"

namespace ztr::analysisextras {
namespace {

// The centre of a box in the picture's pixels (the picture spans its 81 x 111 units).
QPointF Cross(SilhouetteFlag flag) {
    for (const SelectionBox& box : kFigureBoxes) {
        if (box.flag == flag) {
            const double half = kBoxSize / 2.0;
            return {(box.x + half - kFigureLeft) * kFigurePixelsWide / kFigureWidth,
                    (box.y + half - kFigureTop) * kFigurePixelsHigh / kFigureHeight};
        }
    }
    return {};
}

}  // namespace

QPixmap DrawStickFigure() {
    QPixmap figure(kFigurePixelsWide, kFigurePixelsHigh);
    figure.fill(Qt::black);
    QPainter painter(&figure);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF head = Cross(kSelectHead);
    const QPointF shoulderLeft = Cross(kSelectShoulderLeft);
    const QPointF shoulderRight = Cross(kSelectShoulderRight);
    const QPointF neck = (shoulderLeft + shoulderRight) / 2;
    const QPointF hip = Cross(kSelectCog) + QPointF(0, 14);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawEllipse(head, 8, 9);
    const auto limb = [&painter](std::initializer_list<QPointF> joints) {
        painter.drawPolyline(std::data(joints), static_cast<int>(joints.size()));
    };
    limb({head, neck, hip});
    limb({shoulderLeft, shoulderRight});
    limb({shoulderLeft, Cross(kSelectElbowLeft), Cross(kSelectHandLeft)});
    limb({shoulderRight, Cross(kSelectElbowRight), Cross(kSelectHandRight)});
    limb({hip, Cross(kSelectKneeLeft), Cross(kSelectFootLeft)});
    limb({hip, Cross(kSelectKneeRight), Cross(kSelectFootRight)});

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    const QPointF corner = Cross(kSelectBRect);
    const QPointF far(Cross(kSelectHandRight).x() + 8, Cross(kSelectFootRight).y() + 8);
    painter.drawRect(QRectF(corner, far));
    for (const SelectionBox& box : kFigureBoxes) {
        const QPointF c = Cross(box.flag);
        painter.drawLine(c - QPointF(9, 0), c + QPointF(9, 0));
        painter.drawLine(c - QPointF(0, 9), c + QPointF(0, 9));
    }
    return figure;
}

}  // namespace ztr::analysisextras
