// Repainting and drawing of the patch object base on a window and into an image (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "patch_view_fixture.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using ObjectViewPaint = apptest::PatchViewTest;

class CTestObject : public CObjectView {
public:
    explicit CTestObject(CObjectViewOwner* pOwner) : CObjectView(pOwner) {}
    void AddHandle(const RECT& rc) {
        m_handles.push_back(rc);
        ++m_nHandles;
    }
};

// A window that remembers the area of its last paint.
class PaintRecorder : public QWidget {
public:
    QRegion m_painted;

protected:
    void paintEvent(QPaintEvent* pEvent) override { m_painted += pEvent->region(); }
};

QRegion PaintedAfter(PaintRecorder& window, CObjectView& object) {
    QApplication::processEvents();
    window.m_painted = QRegion();
    object.Invalidate();
    QApplication::processEvents();
    return window.m_painted;
}

TEST_F(ObjectViewPaint, InvalidateRepaintsTheAnchorMarginInDeviceUnits) {
    PaintRecorder window;
    window.resize(400, 400);
    window.show();
    CPatchView owner;
    owner.AttachToWindow(&window);
    owner.SetScrollPosition(POINT{5, 7});

    CTestObject object(&owner);
    object.SetRect({20, 30, 60, 70}, FALSE);
    // Anchors widen the area by 4 on every side, selected or not.
    EXPECT_EQ(PaintedAfter(window, object), QRegion(QRect(QPoint(11, 19), QPoint(58, 66))));

    CTestObject bare(&owner);
    bare.MoveBy({100, 100}, FALSE);  // rectangle without anchors: (100,100)-(100,100) is empty
    EXPECT_TRUE(PaintedAfter(window, bare).isEmpty());
}

TEST_F(ObjectViewPaint, AnchorsInvertEightByEightSquaresAndHandlesTakeThePenColour) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    CPatchView owner;
    CTestObject object(&owner);
    {
        QPainter dc(&image);
        object.DrawAnchors(dc);  // no anchors: nothing drawn
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));

    object.SetRect({10, 10, 40, 30}, FALSE);
    object.AddHandle({50, 50, 53, 52});
    {
        QPainter dc(&image);
        dc.setPen(QColor(0, 0, 255));
        object.DrawAnchors(dc);
        object.DrawHandles(dc);
    }
    // The square of the anchor at (10, 10) spans 6..13.
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(13, 13), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(14, 14), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(52, 51), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(53, 51), qRgb(255, 255, 255));

    // Drawn twice, the anchors invert back.
    {
        QPainter dc(&image);
        object.DrawAnchors(dc);
    }
    EXPECT_EQ(image.pixel(6, 6), qRgb(255, 255, 255));
}

TEST_F(ObjectViewPaint, ScaledDrawingAndLabelsPaintIntoAnImage) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CPatchView owner;
    CTestObject object(&owner);
    object.SetRect({0, 0, 20, 10}, FALSE);
    CLabelView label(&owner);
    label.SetRect({30, 10, 150, 60}, FALSE);
    label.SetSelected(TRUE, FALSE);
    {
        QPainter dc(&image);
        object.DrawScaled(dc);
        object.DrawMoveFeedback(dc, {0, 20});
        label.Draw(dc);
        label.DrawScaled(dc);
        label.DrawAnchorsScaled(dc);
    }
    // Scaled: black border inside the rectangle, menu colour within.
    const QRgb menu = ztr::ToQColor(owner.GetMenuColor()).rgb();
    ASSERT_NE(menu, qRgb(255, 255, 255));
    ASSERT_NE(menu, qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 9), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), menu);
    // The selected label's frame lies one unit outside its rectangle.
    EXPECT_EQ(image.pixel(29, 40), qRgb(0, 0, 0));
}

}  // namespace
