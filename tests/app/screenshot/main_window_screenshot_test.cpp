// Opens the example patch in the main program's window, as a user starting `zontara hello.ztr`
// sees it, and leaves the picture in the build tree.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <set>

#include "datatype_test_support.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/deferred_icon.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}));

// The number of distinct colours: a window that drew its bars, its patch and its blocks has many,
// a blank or unpainted one a few.
int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

TEST(MainWindow, ScreenshotWithTheExamplePatchOpen) {
    int argc = 1;
    char name[] = "zontara";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // As the program does.
    ztr::UseDeferredIconStyle();

    CZontaraApp app({"zontara", ZTR_EXAMPLE_PATCH});
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.GetDocumentManager().GetDocuments().size(), 1u);
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->resize(1100, 720);
    // A first start shows no bars until the user picks them from the View menu; these are the
    // ones a user running a patch keeps open.
    for (UINT nBar : {kBarMainToolbar, kBarSystemToolbar, kBarDesignToolbar, kBarMessageBar}) {
        pFrame->GetBar(nBar)->show();
    }
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const QImage shot = pFrame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(DistinctColours(shot), 16);
    EXPECT_TRUE(shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/zontara_with_patch.png"), "PNG"));
    app.ExitInstance();
}

}  // namespace
