// The patch view as a model: extent, selection, darkened colours, lock and protection, drawing.
#include <QImage>
#include <QPainter>

#include "patch_view_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/library_tree.h"

namespace patchviewtest {
namespace {

using PatchViewModelTest = PatchViewTest;

TEST_F(PatchViewModelTest, ABlockInsertedAcrossTheOriginShiftsEveryObject) {
    CPatchView view;
    CBlockView* pFirst = Insert(view, CLSID_SampleCounter, POINT{200, 200});
    const RECT before = pFirst->GetBoundingRect();
    CBlockView* pSecond = Insert(view, CLSID_SampleGain, POINT{0, 0});
    // Shifts are whole steps of the 6 x 6 grid, so the new block ends up within one step of the
    // origin, never across it.
    const RECT second = pSecond->GetBoundingRect();
    EXPECT_GE(second.left, 0);
    EXPECT_LT(second.left, 6);
    EXPECT_GE(second.top, 0);
    EXPECT_LT(second.top, 6);
    const RECT after = pFirst->GetBoundingRect();
    EXPECT_GT(after.left, before.left);
    EXPECT_GT(after.top, before.top);
    EXPECT_GE(view.GetExtent().cx, after.right);
    EXPECT_GE(view.GetExtent().cy, after.bottom);
    // The new block is selected alone.
    EXPECT_EQ(view.GetSelection(), std::vector<CObjectView*>{pSecond});
    EXPECT_TRUE(view.IsSelected(pSecond));
    EXPECT_FALSE(view.IsSelected(pFirst));
    view.ClearSelection();
    EXPECT_TRUE(view.GetSelection().empty());
    EXPECT_FALSE(pSecond->IsSelected());

    // Blocks without a position go near the origin, and no object is left above or left of it.
    CBlockType* pType = manager.GetLibraryTree()->FindBlockType(CLSID_SampleGain);
    ASSERT_NE(view.InsertBlockCascade(pType, ""), nullptr);
    ASSERT_NE(view.InsertBlockCascade(pType, ""), nullptr);
    for (CObjectView* pObject : view.GetObjects()) {
        EXPECT_GE(pObject->GetBoundingRect().left, 0);
        EXPECT_GE(pObject->GetBoundingRect().top, 0);
    }
}

TEST_F(PatchViewModelTest, DarkenedColoursWrapAroundPerChannel) {
    EXPECT_EQ(CPatchView::Darken(RGB(255, 255, 255), 10, 10, 10), RGB(245, 245, 245));
    EXPECT_EQ(CPatchView::Darken(RGB(5, 20, 30), 10, 10, 10), RGB(251, 10, 20));
    EXPECT_EQ(CPatchView::Darken(RGB(20, 40, 50), 25, 45, 45), RGB(251, 251, 5));
}

TEST_F(PatchViewModelTest, ProtectionKeepsThePasswordUntilRemoved) {
    CPatchView view;
    view.Protect("pw");
    EXPECT_TRUE(view.IsPatchProtected());
    EXPECT_TRUE(view.CheckPassword("pw"));
    EXPECT_FALSE(view.CheckPassword("pw2"));
    view.Unprotect();
    EXPECT_FALSE(view.IsPatchProtected());
    EXPECT_TRUE(view.CheckPassword(""));
}

TEST_F(PatchViewModelTest, DrawingPaintsObjectsAndAnEmptyPatchPaintsNothing) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    {
        CPatchView empty;
        QPainter dc(&image);
        empty.Draw(dc);
        empty.DrawScaled(dc, TRUE);
    }
    EXPECT_EQ(image, blank);

    CPatchView view;
    Insert(view, CLSID_SampleCounter, POINT{100, 100});
    Insert(view, CLSID_SampleGain, POINT{250, 100});  // selected: drawn with the selection pen
    {
        QPainter dc(&image);
        view.Draw(dc);
    }
    EXPECT_NE(image, blank);
    {
        QPainter dc(&image);
        dc.setClipRect(QRect(0, 0, 400, 300));
        dc.scale(0.5, 0.5);
        view.DrawScaled(dc, FALSE);
    }
}

}  // namespace
}  // namespace patchviewtest
