// Changers painted into an image as the patch window shows them: the pin in the pen's colour
// (none on a protected patch), the anchors of a selected changer while unlocked, the edit box's
// frame and its background by lock and changed-value state, and the scaled rendering.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "changer_test_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/slider_changer_view.h"

namespace {

using changertest::ChangerTest;

QImage Paint(CObjectView& object, bool bScaled = false) {
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    dc.setPen(QPen(QColor(255, 0, 0), 0));
    dc.setBrush(QColor(0, 0, 255));
    if (bScaled)
        object.DrawScaled(dc);
    else
        object.Draw(dc);
    dc.end();
    return image;
}

TEST_F(ChangerTest, SliderShowsPinAnchorsAndTrackbar) {
    CPatchView view;
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 10, 110, 50});
    pSlider->CreateControl(nullptr);
    const QPoint pin(24, 47);
    const QPoint anchor(7, 52);

    QImage image = Paint(*pSlider);
    EXPECT_EQ(image.pixelColor(pin), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(anchor), QColor(Qt::white));
    // The trackbar's thumb sits at the left end of the control (disabled: grey).
    EXPECT_EQ(image.pixelColor(QPoint(20, 30)), QColor(204, 204, 204));

    view.SelectObject(pSlider, TRUE, FALSE);
    image = Paint(*pSlider);
    EXPECT_EQ(image.pixelColor(anchor), QColor(Qt::black));

    view.OnLock();
    image = Paint(*pSlider);
    EXPECT_EQ(image.pixelColor(anchor), QColor(Qt::white));
    view.OnUnlock();

    view.Protect("secret");
    image = Paint(*pSlider);
    EXPECT_EQ(image.pixelColor(pin), QColor(Qt::white));
}

TEST_F(ChangerTest, EditBoxBackgroundFollowsLockAndPendingState) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{300, 100});
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
    Link(view, pEdit, pCounter, kCounterStep);
    pEdit->CreateControl(nullptr);
    pEdit->SetRect(pEdit->GetBoundingRect(), FALSE);
    const RECT& control = pEdit->GetControlRect();
    // Just inside the box, left of the centred text.
    const QPoint inside(control.left + 2, control.top + 2);
    const QPoint frame(control.left, control.top + 2);

    QImage image = Paint(*pEdit);
    EXPECT_EQ(image.pixelColor(frame), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(inside), QColor(245, 245, 245));

    view.OnLock();
    image = Paint(*pEdit);
    EXPECT_EQ(image.pixelColor(inside), QColor(240, 240, 240));
    pEdit->TypeText("50");
    image = Paint(*pEdit);
    EXPECT_EQ(image.pixelColor(inside), QColor(230, 210, 210));
    view.OnUnlock();

    // Scaled: the frame filled with the painter's brush, no box.
    image = Paint(*pEdit, true);
    EXPECT_EQ(image.pixelColor(frame), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(inside), QColor(0, 0, 255));
}

}  // namespace
