// SpectrumViewer's dialog in the program, reached as a user reaches it: the example spectrum.ztr
// opened beside a sweep.wav made by sox, the viewer's block clicked, "Set Custom Params..." and
// "Lock and Start" found in the frame's menus and tool bars by their command ids, the block
// dialog's Custom tab clicked and its page showing the sweep as it plays, Cancel clicked. Leaves a
// picture of the dialog in build/screenshots.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_environment.h"
#include "main_window_support.h"
#include "sound_analysis_clsids.h"
#include "temp_folder.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::ProgramRun;
using mwtest::PumpUntil;
using mwtest::Trigger;

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH,
         ZTR_MATH_LIBRARY_PATH, ZTR_SOUND_DATATYPE_PATH, ZTR_CLOCK_DATATYPE_PATH,
         ZTR_SOUND_LIBRARY_PATH, ZTR_SOUND_ANALYSIS_DATATYPE_PATH,
         ZTR_SOUND_ANALYSIS_LIBRARY_PATH}));

constexpr int kPictureId = 22000;
constexpr int kHeight = 404;
constexpr double kRate = 44100.0;
constexpr int kPoints = 2048;

// The block of the class in the patch.
CBlockView* BlockOf(CPatchView& patch, REFCLSID clsid) {
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr && IsEqualGUID(pBlock->GetLoadedClass(), clsid)) {
            return pBlock;
        }
    }
    return nullptr;
}

// A left click on the block's body, as the window system delivers it to the patch window.
void ClickOn(CZontaraView& view, const CBlockView& block) {
    const RECT body = block.GetBodyRect();
    const POINT scroll = view.GetPatchView()->GetScrollPosition();
    const QPointF at((body.left + body.right) / 2 - scroll.x,
                     (body.top + body.bottom) / 2 - scroll.y);
    for (QEvent::Type type :
         {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
}

// The loudest band's colour in the picture's column, and the mean frequency of the rows that
// show it (row H - i shows bin i x 1024 / H); 0 Hz for a silent column.
struct Peak {
    int band = 0;
    double frequency = 0.0;
};

int BandOf(QRgb pixel) {
    const QRgb bands[] = {qRgb(0, 0, 0),     qRgb(64, 64, 64),   qRgb(0, 0, 128),
                          qRgb(0, 0, 255),   qRgb(255, 0, 0),    qRgb(0, 255, 0),
                          qRgb(255, 255, 0), qRgb(255, 255, 255)};
    return static_cast<int>(std::find(std::begin(bands), std::end(bands), pixel) -
                            std::begin(bands));
}

// The cursor: a column white from top to bottom.
bool IsCursor(const QImage& picture, int x) {
    for (int y = 0; y < kHeight; ++y) {
        if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
            return false;
        }
    }
    return true;
}

Peak PeakOf(const QImage& picture, int x) {
    Peak peak;
    for (int y = 1; y < kHeight; ++y) {
        peak.band = std::max(peak.band, BandOf(picture.pixel(x, y)));
    }
    double sum = 0.0;
    int rows = 0;
    for (int y = 1; y < kHeight; ++y) {
        if (peak.band > 0 && BandOf(picture.pixel(x, y)) == peak.band) {
            sum += (kHeight - y) * 1024.0 / kHeight * kRate / kPoints;
            ++rows;
        }
    }
    peak.frequency = rows > 0 ? sum / rows : 0.0;
    return peak;
}

TEST(SpectrumViewerDialog, ItsCustomPageShowsTheExamplesSweepWhileThePatchRuns) {
    // The example in a folder of its own beside the file its reader opens, sweep.wav.
    if (std::system("command -v sox > /dev/null") != 0) {
        GTEST_FAIL() << "sox is missing (the test command installs it)";
    }
    const std::filesystem::path folder = tempfolder::OwnTempFolder("ztr-spectrum-viewer");
    const std::filesystem::path patch = folder / "spectrum.ztr";
    std::filesystem::copy_file(mwtest::Example("spectrum.ztr"), patch,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 1 -b 16 '" + (folder / "sweep.wav").string() +
                           "' synth 6 sine 100/10000 vol 0.8")
                              .c_str()),
              0);
    ProgramRun run({patch.string()});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.resize(1280, 900);
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CZontaraView& view = *pDocument->GetView();
    CBlockView* pViewer = BlockOf(*view.GetPatchView(), CLSID_SoundAnalysisSpectrumViewer);
    ASSERT_NE(pViewer, nullptr);

    ClickOn(view, *pViewer);
    mwtest::Pump();
    ASSERT_TRUE(Trigger(frame, kCmdSetCustomParams));
    mwtest::Pump();
    CBlockDlg* pDialog = pViewer->FindDialog();
    ASSERT_TRUE(pDialog != nullptr && pDialog->IsOpen());
    // Large enough for the page, as a user pulls the block dialog's frame.
    pDialog->GetWindow()->resize(640, 540);
    // The command makes sure the Custom tab is there; a click on it shows the page.
    QTabWidget* pTabs = pDialog->GetTabs();
    int nCustom = -1;
    for (int i = 0; i < pTabs->count(); ++i) {
        nCustom = pTabs->tabText(i) == QStringLiteral("Custom") ? i : nCustom;
    }
    ASSERT_NE(nCustom, -1);
    QTest::mouseClick(pTabs->tabBar(), Qt::LeftButton, {},
                      pTabs->tabBar()->tabRect(nCustom).center());
    mwtest::Pump();
    ASSERT_EQ(pTabs->currentIndex(), nCustom);
    QWidget* pPicture = pTabs->currentWidget()->findChild<QWidget*>(QString::number(kPictureId));
    ASSERT_NE(pPicture, nullptr);
    // Not locked yet: the picture is black.
    const QImage before = pPicture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(before.pixel(2, kHeight / 2), qRgb(0, 0, 0));

    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    // Fifty strips of the file, 40 ms each, well inside the six seconds of the sweep.
    QImage shown;
    const auto strips = [&] {
        shown = pPicture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int loud = 0;
        for (int x = 40; x < 520 && !IsCursor(shown, x); x += 2) {
            loud += PeakOf(shown, x).band >= 5 ? 1 : 0;
        }
        return loud >= 50;
    };
    const bool bDrawn = PumpUntil(strips);
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const QString path = QStringLiteral(ZTR_SCREENSHOT_DIR "/spectrum_viewer_dialog.png");
    EXPECT_TRUE(pDialog->GetWindow()->grab().save(path, "PNG"));
    std::printf("spectrum viewer dialog picture: %s\n", qPrintable(path));
    ASSERT_TRUE(Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    ASSERT_TRUE(bDrawn) << frame.GetMessageBar()->GetText();

    // The scale and legend of Check; the file's strips rise with the sweep, from 100 Hz on.
    EXPECT_EQ(shown.pixel(2, kHeight / 2), qRgb(128, 128, 128));
    std::vector<Peak> peaks;
    // Silent strips until the first "play" bang reached the reader, then the file's.
    for (int x = 40; x < 520 && !IsCursor(shown, x); x += 2) {
        const Peak peak = PeakOf(shown, x);
        if (peak.band >= 5) {
            peaks.push_back(peak);
        }
    }
    ASSERT_GE(peaks.size(), 50u);
    EXPECT_LT(peaks.front().frequency, 400.0);
    // Never lower by more than a row of the picture (54 Hz).
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_GE(peaks[i].frequency, peaks[i - 1].frequency - 60.0) << "strip " << i;
    }
    EXPECT_GT(peaks.back().frequency, peaks.front().frequency);

    // Cancel ends the dialog and gives the page back to the block.
    auto* pCancel = pDialog->GetWindow()->findChild<QPushButton*>(QStringLiteral("2"));
    ASSERT_NE(pCancel, nullptr);
    QTest::mouseClick(pCancel, Qt::LeftButton);
    mwtest::Pump();
    EXPECT_FALSE(pDialog->IsOpen());
    run.Finish();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace
