// The AVI writer's codec chosen as a user chooses it: the program opens a copy of the movie
// example, the writer's dialog opens on a double click on the block, its "Video Compression"
// button brings up the modal chooser, Motion JPEG is picked there and confirmed, and the patch is
// run from the frame's Run menu. What the writer left on disk is read back by ffprobe. Pictures of
// both dialogs are left in the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app_test_environment.h"
#include "main_window_support.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"

namespace {

namespace fs = std::filesystem;
using mwtest::PumpUntil;

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_IMAGING_DATATYPE_PATH,
         ZTR_IMAGING_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

// The writer's parameter that opens the chooser, and how many frames the run hands it.
constexpr int kVideoCompression = 2;
constexpr const char* kWriterDescription = "Write Imaging Stream to Avi File";
constexpr DWORD kFramesRun = 25;

QString Screenshot(const char* pszName) {
    QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR "/movie_codec_chooser"));
    return QStringLiteral(ZTR_SCREENSHOT_DIR "/movie_codec_chooser/") + QLatin1String(pszName);
}

// The example and the movie it plays, copied into a folder of the test's own: the writer records
// beside the patch.
class MovieCopy {
public:
    MovieCopy()
        : m_folder(fs::path(::testing::TempDir()) /
                   ("ztr-movie-codec-" + std::to_string(::getpid()))) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        for (const char* pszName : {"movie.ztr", "movie.avi"}) {
            fs::copy_file(mwtest::Example(pszName), m_folder / pszName);
        }
    }
    ~MovieCopy() {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    MovieCopy(const MovieCopy&) = delete;
    MovieCopy& operator=(const MovieCopy&) = delete;

    fs::path Patch() const { return m_folder / "movie.ztr"; }
    fs::path Movie() const { return m_folder / "movie.avi"; }
    fs::path Recording() const { return m_folder / "movie_copy.avi"; }

private:
    fs::path m_folder;
};

CBlockView* FindWriter(CPatchView& patch) {
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr && pBlock->GetInfo().pchInfo != nullptr &&
            std::strcmp(pBlock->GetInfo().pchInfo, kWriterDescription) == 0) {
            return pBlock;
        }
    }
    return nullptr;
}

// Answers the next modal "Video Compression" dialog once it shows: its picture is taken, the
// compressor with the FFmpeg name is picked from its list and OK is clicked. A dialog that
// lacks the compressor is cancelled.
class CompressorPick {
public:
    explicit CompressorPick(const QString& encoder) {
        auto state = m_state;
        auto* pPoll = new QTimer;
        QObject::connect(pPoll, &QTimer::timeout, [pPoll, state, encoder] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (pDialog == nullptr || !pDialog->isVisible() ||
                pDialog->windowTitle() != QStringLiteral("Video Compression")) {
                // Some other modal window in its place ends too, so that the test fails
                // instead of waiting on it.
                if (++state->nTries > 1000) {
                    if (pDialog != nullptr) {
                        pDialog->reject();
                    }
                    pPoll->deleteLater();
                }
                return;
            }
            pPoll->stop();
            pPoll->deleteLater();
            state->bShown = true;
            auto* pList = pDialog->findChild<QComboBox*>(QStringLiteral("compressor"));
            auto* pButtons = pDialog->findChild<QDialogButtonBox*>();
            const int nAt = pList != nullptr ? pList->findData(encoder) : -1;
            if (nAt < 0 || pButtons == nullptr) {
                pDialog->reject();
                return;
            }
            // Walked down the closed list with the arrow key, as a user does with the keyboard.
            pList->setFocus();
            for (int n = 0; n < pList->count() && pList->currentIndex() < nAt; ++n) {
                QTest::keyClick(pList, Qt::Key_Down);
            }
            if (pList->currentIndex() != nAt) {
                pDialog->reject();
                return;
            }
            state->picked = pList->currentText();
            state->bShot = pDialog->grab().save(Screenshot("video_compression_dialog.png"), "PNG");
            QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        pPoll->start(10);
    }
    bool Shown() const { return m_state->bShown; }
    bool ShotSaved() const { return m_state->bShot; }
    // The text of the list's entry that was picked, empty when none was.
    QString Picked() const { return m_state->picked; }

private:
    struct State {
        int nTries = 0;
        bool bShown = false;
        bool bShot = false;
        QString picked;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// ffprobe's entries of the first video stream, its frames counted by decoding them; what it
// says otherwise is kept as "error".
std::map<std::string, std::string> ProbeVideo(const fs::path& path) {
    const std::string command =
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,width,height,nb_read_frames -of default=noprint_wrappers=1 '" +
        path.string() + "' 2>&1";
    std::map<std::string, std::string> entries;
    if (std::FILE* pPipe = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pPipe) != nullptr) {
            std::string text(line, std::strcspn(line, "\r\n"));
            const size_t nEquals = text.find('=');
            if (nEquals != std::string::npos) {
                entries[text.substr(0, nEquals)] = text.substr(nEquals + 1);
            } else if (!text.empty()) {
                entries["error"] += text;
            }
        }
        pclose(pPipe);
    }
    return entries;
}

TEST(MovieCodecChooserTest, MotionJpegChosenInTheWritersDialogIsWhatTheRunRecords) {
    const MovieCopy copy;
    const fs::path recorded = copy.Recording();
    mwtest::ProgramRun run({copy.Patch().string()});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.resize(1100, 750);
    frame.show();
    ASSERT_TRUE(PumpUntil([&run] {
        CZontaraDoc* pDocument = run.ActiveDocument();
        return pDocument != nullptr && pDocument->GetView() != nullptr &&
               pDocument->GetView()->isVisible();
    }));
    CZontaraDoc* pDocument = run.ActiveDocument();
    CZontaraView& view = *pDocument->GetView();
    CPatchView& patch = *view.GetPatchView();
    CBlockView* pWriter = FindWriter(patch);
    ASSERT_NE(pWriter, nullptr) << "the example holds no AVI writer";

    // A double click on the writer's body opens its dialog.
    const RECT& rcBody = pWriter->GetBodyRect();
    const POINT scroll = patch.GetScrollPosition();
    const QPoint centre((rcBody.left + rcBody.right) / 2 - scroll.x,
                        (rcBody.top + rcBody.bottom) / 2 - scroll.y);
    ASSERT_TRUE(view.rect().contains(centre));
    // As the mouse sends it: a click, then the second press as a double click and its release.
    QTest::mouseMove(&view, centre);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(PumpUntil([pWriter] {
        CBlockDlg* pDialog = pWriter->FindDialog();
        return pDialog != nullptr && pDialog->IsOpen() && pDialog->GetWindow() != nullptr &&
               pDialog->GetWindow()->isVisible();
    }));
    CBlockDlg* pDialog = pWriter->FindDialog();
    pDialog->GetWindow()->resize(420, 420);
    mwtest::Pump();
    EXPECT_TRUE(pDialog->GetWindow()->grab().save(Screenshot("avi_writer_dialog.png"), "PNG"));

    // The command's button in the grid, pressed and released over it.
    auto* pButton = qobject_cast<QPushButton*>(pDialog->GetGrid()->GetEditor(kVideoCompression));
    ASSERT_NE(pButton, nullptr) << "the writer's dialog offers no \"Video Compression\" button";
    EXPECT_EQ(pButton->text(), QStringLiteral("Video Compression"));
    ASSERT_TRUE(pButton->isEnabled());
    CompressorPick pick(QStringLiteral("mjpeg"));
    QTest::mouseClick(pButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&pick] { return pick.Shown() && !pick.Picked().isEmpty(); }))
        << "no \"Video Compression\" dialog with Motion JPEG came";
    EXPECT_TRUE(pick.Picked().contains(QStringLiteral("(mjpeg)"))) << pick.Picked().toStdString();
    EXPECT_TRUE(pick.ShotSaved());
    PumpUntil([] { return QApplication::activeModalWidget() == nullptr; });
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);

    // Run from the frame's own actions until the writer has been handed a second of the movie,
    // then stopped and released: the writer completes its file when the patch is released.
    ASSERT_TRUE(mwtest::Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&frame] {
        QAction* pStop = mwtest::FindAction(frame, kCmdStop);
        return pStop != nullptr && pStop->isEnabled();
    }));
    CBlockInstance* pWriterInstance = pWriter->GetBlockInstance();
    ASSERT_TRUE(PumpUntil([pWriterInstance] {
        return pWriterInstance->GetInputCounter(0) >= kFramesRun;
    })) << "the writer was handed "
        << pWriterInstance->GetInputCounter(0) << " frames";
    ASSERT_TRUE(mwtest::Trigger(frame, kCmdStop));
    ASSERT_TRUE(PumpUntil([&frame] {
        QAction* pStart = mwtest::FindAction(frame, kCmdStart);
        return pStart != nullptr && pStart->isEnabled();
    }));
    ASSERT_TRUE(mwtest::Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(PumpUntil(
        [pDocument] { return !pDocument->IsPatchLocked() && !pDocument->IsChangeInProgress(); }));

    // The pictures keep the played movie's size through the colour conversions.
    ASSERT_TRUE(fs::exists(recorded));
    std::map<std::string, std::string> played = ProbeVideo(copy.Movie());
    std::map<std::string, std::string> probed = ProbeVideo(recorded);
    ASSERT_EQ(probed.count("error"), 0u) << probed["error"];
    ASSERT_FALSE(played["width"].empty());
    EXPECT_EQ(probed["codec_name"], "mjpeg");
    EXPECT_EQ(probed["width"], played["width"]);
    EXPECT_EQ(probed["height"], played["height"]);
    ASSERT_FALSE(probed["nb_read_frames"].empty());
    EXPECT_GT(std::stoi(probed["nb_read_frames"]), 0);
}

}  // namespace
