// Example patches painted as their window paints them: every block that has icons shows
// its icon's pixels inside its icon rectangle, drawn from its library's own resources.
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "main_window_support.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/block_icon_images.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"

namespace {

// The share of the icon's opaque pixels found at their place in the picture.
double IconPixelsFound(const QImage& picture, const QImage& icon, QPoint at) {
    int nOpaque = 0;
    int nFound = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) != 255) {
                continue;
            }
            ++nOpaque;
            if (picture.valid(at.x() + x, at.y() + y) &&
                (picture.pixel(at.x() + x, at.y() + y) & 0xFFFFFFu) == (pixel & 0xFFFFFFu)) {
                ++nFound;
            }
        }
    }
    return nOpaque == 0 ? 0.0 : static_cast<double>(nFound) / nOpaque;
}

class MainWindowPaint : public testing::TestWithParam<const char*> {};

TEST_P(MainWindowPaint, EveryBlockOfTheExampleShowsItsIcon) {
    const std::string strExample = GetParam();
    mwtest::ProgramRun run({mwtest::Example(strExample + ".ztr")});
    ASSERT_TRUE(run.Start());
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CPatchView* pPatch = pDocument->GetPatchView();
    ASSERT_NE(pPatch, nullptr);
    const SIZE extent = pPatch->GetExtent();
    QImage picture(static_cast<int>(extent.cx) + 40, static_cast<int>(extent.cy) + 40,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        pPatch->Draw(painter);
    }

    int nBlocks = 0;
    for (CObjectView* pObject : pPatch->GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock == nullptr) {
            continue;
        }
        ++nBlocks;
        const std::string strLabel = pBlock->GetBlockInstance()->GetLabel();
        ASSERT_GT(pBlock->GetInfo().iNumIcons, 0) << strLabel;
        // The catalog's loader hands out the icon's image from the library's resources.
        const auto* pIcon = static_cast<const QImage*>(pBlock->GetIcon());
        ASSERT_NE(pIcon, nullptr) << strLabel;
        ASSERT_FALSE(pIcon->isNull()) << strLabel;
        const RECT& rcIcon = pBlock->GetIconRect();
        EXPECT_GT(IconPixelsFound(picture, *pIcon, QPoint(rcIcon.left, rcIcon.top)), 0.95)
            << strLabel;
    }
    EXPECT_GE(nBlocks, 3);
    // Kept for a reviewer beside the other pictures of the build.
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(picture.save(
        QString::fromStdString(std::string(ZTR_SCREENSHOT_DIR "/") + strExample + "_patch.png"),
        "PNG"));
}

// The switches example also has a link into a block's top parameter pin.
INSTANTIATE_TEST_SUITE_P(Examples, MainWindowPaint, testing::Values("lists", "switches"));

}  // namespace
