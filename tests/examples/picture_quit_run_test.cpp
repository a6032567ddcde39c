// A Quit that comes while PictureRead reads a large opaque RGBA picture (13.4 million pixels, as
// a chessboard exported at print size is), in the real program in the test's process: the patch
// is put together in a new window and run with Lock and Start; once the reader has the file open
// (it reads right after the start and again at each Refresh), the patch's Quit block is given its
// Quit command. The stop waits for the read under way, which ends in a time in proportion to the
// picture, and the program quits.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QImage>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app_test_environment.h"
#include "event_pump.h"
#include "generic_clsids.h"
#include "imaging_extras_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/param_value.h"

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_IMAGING_DATATYPE_PATH,
         ZTR_GENERIC_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

using apptest::PumpUntil;

enum { kReaderFileName = 0, kReaderRefresh = 1 };  // PictureRead
enum { kQuitSaveMode = 0, kQuitCommand = 3 };      // Quit
constexpr int kQuitNeverSave = 2;

// Whether this process has the file open.
bool IsOpenHere(const fs::path& file) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (fs::read_symlink(entry.path(), linkError) == file)
            return true;
    }
    return false;
}

bool Trigger(CMainFrame* pFrame, UINT nCommand) {
    pFrame->UpdateCommandStates();
    QAction* pAction = pFrame->FindCommand(nCommand);
    if (pAction == nullptr || !pAction->isEnabled())
        return false;
    pAction->trigger();
    return true;
}

TEST(PictureQuitRun, AQuitDuringTheReadOfALargeRgbaPictureIsHonouredWhenTheReadEnds) {
    const fs::path folder =
        fs::temp_directory_path() / ("ztr_picture_quit_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path picture = folder / "chessboard.png";
    {
        // Opaque but for one pixel, so that the file keeps its alpha: every pixel is looked at
        // before the library calls the picture transparent.
        QImage board(4480, 3000, QImage::Format_ARGB32);
        for (int y = 0; y < board.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(board.scanLine(y));
            for (int x = 0; x < board.width(); ++x)
                row[x] = ((x / 160 + y / 160) % 2) != 0 ? qRgba(250, 250, 250, 255)
                                                        : qRgba(20, 20, 20, 255);
        }
        board.setPixel(0, 0, qRgba(20, 20, 20, 254));
        ASSERT_TRUE(board.save(QString::fromStdString(picture.string()), "PNG"));
    }

    CZontaraApp app({"zontara"});
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(Trigger(pFrame, kCmdFileNew));
    CZontaraDoc* pDocument = app.GetDocumentManager().GetActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pReader =
        pDocument->GetView()->InsertBlockAt(CLSID_ImagingExtrasPictureRead, POINT{100, 100});
    CBlockView* pQuit = pDocument->GetView()->InsertBlockAt(CLSID_GenericQuit, POINT{300, 100});
    ASSERT_NE(pReader, nullptr);
    ASSERT_NE(pQuit, nullptr);
    pReader->SetParam(kReaderFileName, CParamValue(picture.string()));
    pQuit->SetParam(kQuitSaveMode, CParamValue(kQuitNeverSave));
    pDocument->SetModifiedFlag(FALSE);

    ASSERT_TRUE(Trigger(pFrame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] {
        pFrame->UpdateCommandStates();
        return pFrame->FindCommand(kCmdStop)->isEnabled();
    }));
    // The first read may be over by now: each Refresh makes another, until one is seen under way.
    ASSERT_TRUE(PumpUntil([&] {
        if (IsOpenHere(picture))
            return true;
        pReader->SetParam(kReaderRefresh, CParamValue());
        return false;
    }));
    pQuit->SetParam(kQuitCommand, CParamValue());
    // The stop waits for the read, then the patch is released and the program quits.
    EXPECT_TRUE(PumpUntil([&] { return app.GetDocumentManager().GetDocuments().empty(); }));
    EXPECT_FALSE(IsOpenHere(picture));
    app.ExitInstance();
    fs::remove_all(folder);
}

}  // namespace
