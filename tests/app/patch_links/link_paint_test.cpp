#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "link_test_doubles.h"
#include "patch_view_fixture.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using apptest::AddTo;
using LinkPaint = apptest::PatchViewTest;

TEST_F(LinkPaint, LinksDrawIntoAnImage) {
    CPatchView view;
    auto* pChanger = AddTo(view, new CTestChanger(&view));
    pChanger->SetPin(RECT{10, 20, 16, 26});  // centre (13, 23)
    auto* pBlock = AddTo(view, new CTestBlockView(&view));
    pBlock->SetPins({RECT{90, 20, 96, 26}, RECT{90, 60, 96, 66}});
    pBlock->SetExported(1, TRUE);
    auto* pParamLink = AddTo(view, new CParamLinkView(&view));
    pParamLink->StartAtChanger(pChanger);
    pParamLink->ConnectTo(pBlock, 0);  // pin 0: (93, 23)
    auto* pDataLink = AddTo(view, new CBlockLinkView(&view));
    pDataLink->StartAtOutput(pBlock, 1);  // (93, 63)
    pDataLink->AddAnchor(POINT{40, 63});
    pDataLink->AddAnchor(POINT{40, 90});
    pDataLink->ConnectTo(pBlock, 0, CBlockLinkView::kToInput);

    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter dc(&image);
        dc.setPen(QPen(Qt::green, 1));
        pParamLink->Draw(dc);
        pDataLink->SetSelected(TRUE, FALSE);
        pDataLink->Draw(dc);
        pDataLink->DrawMoveFeedback(dc, SIZE{3, 3});
        const POINT moved{50, 70};
        pDataLink->DrawPointFeedback(dc, 1, &moved, nullptr);
        pDataLink->DrawScaled(dc);
    }
    // The parameter link is the changer's only (main) link: dark blue.
    EXPECT_EQ(image.pixelColor(50, 23), QColor(0, 0, 185));
    // A selected data link keeps the painter's pen, and its bend points are marked.
    EXPECT_NE(image.pixelColor(40, 90), QColor(Qt::white));

    view.Protect("");
    QImage blank(120, 120, QImage::Format_RGB32);
    blank.fill(Qt::white);
    {
        QPainter dc(&blank);
        pParamLink->Draw(dc);
        pDataLink->Draw(dc);
    }
    EXPECT_EQ(blank.pixelColor(50, 23), QColor(Qt::white));
    pDataLink->Detach();
    pParamLink->Detach();
}

}  // namespace
