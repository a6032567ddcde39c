// The playback-control page of the movie readers, driven as a user drives it (offscreen): which
// controls each playback state enables in the AVI and the media variant, the slider's frame
// arithmetic, stepping and sliding while stopped, typed frame numbers applied by the block
// dialog's OK, and a picture of the page in the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"
#include "movie_clips.h"
#include "platform/qt/message_event.h"
#include "playback_control_dlg.h"

namespace {

using gentest::GenericHost;
using ztr::extras::CPlaybackControlDlg;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum {
    kFile,
    kRate,
    kStart,
    kStopFrame,
    kOrig,
    kContinuous,
    kLoop,
    kPlay,
    kPause,
    kStop,
    kRealtime
};

// The controls in the order of the tables: slider, far back, step back, play, pause, stop,
// step forward, far forward, edit.
const char* const kControls[] = {"22079", "22080", "22083", "22084", "22085",
                                 "22086", "22087", "22088", "22081"};

std::string Enabled(QWidget* page) {
    std::string on;
    for (const char* name : kControls) {
        auto* control = page->findChild<QWidget*>(QString::fromLatin1(name));
        on += control != nullptr && control->isEnabled() ? '1' : '0';
    }
    return on;
}

const std::string& Clip() {
    static const std::string path =
        movietest::MakeTestClip("dialog.avi", "25", 2.0, "-c:v rawvideo -pix_fmt bgr24");
    return path;
}

struct Page {
    explicit Page(REFCLSID clsid) : host(clsid) {
        host.Connect();
        EXPECT_EQ(host.SetText(kFile, Clip()), S_OK);
        HWND window = nullptr;
        EXPECT_EQ(host.block()->OpenCustomDlg(&window), S_OK);
        page = static_cast<QWidget*>(ztr::FromHwnd(window));
    }
    ~Page() { host.block()->CloseCustomDlg(); }
    template <class W>
    W* Control(const char* name) {
        return page->findChild<W*>(QString::fromLatin1(name));
    }
    void Click(const char* name) { QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton); }
    // Initialised and started, then given the state command; false when a step failed.
    bool StartWith(int command) {
        return host.Init() == S_OK && host.Start() == S_OK && host.Command(command) == S_OK;
    }

    GenericHost host;
    QWidget* page = nullptr;
};

TEST(PlaybackDialog, EnableTablesFollowTheStateInBothVariants) {
    struct Case {
        CLSID clsid;
        bool realtime;
        std::vector<std::string> rows;  // before Init, initialised, stopped, paused, playing
    };
    const Case cases[] = {
        {CLSID_ImagingExtrasAviRead,
         false,
         {"000000000", "000000000", "100100111", "111101111", "111011111"}},
        {CLSID_ImagingExtrasMultimediaFileRead,
         false,
         {"000000000", "000000000", "100100111", "111101111", "111011111"}},
        // Realtime: only play, pause and stop.
        {CLSID_ImagingExtrasMultimediaFileRead,
         true,
         {"000000000", "000000000", "000100000", "000101000", "000011000"}},
    };
    for (const Case& c : cases) {
        Page p(c.clsid);
        ASSERT_NE(p.page, nullptr);
        ASSERT_EQ(p.host.SetInt(kRealtime, c.realtime ? 1 : 0),
                  IsEqualGUID(c.clsid, CLSID_ImagingExtrasAviRead) ? E_FAIL : S_OK);
        std::vector<std::string> rows{Enabled(p.page)};
        ASSERT_EQ(p.host.Init(), S_OK);
        static_cast<CPlaybackControlDlg*>(p.page)->UpdateControls(true);
        rows.push_back(Enabled(p.page));
        ASSERT_EQ(p.host.Start(), S_OK);
        rows.push_back(Enabled(p.page));
        p.Click("22085");  // pause is off while stopped: nothing happens
        ASSERT_EQ(p.host.Command(kPause), S_OK);
        rows.push_back(Enabled(p.page));
        p.Click("22084");  // play
        rows.push_back(Enabled(p.page));
        EXPECT_EQ(rows, c.rows) << c.realtime;
        p.host.Stop();
        p.host.Done();
    }
}

TEST(PlaybackDialog, SliderArithmeticTruncatesAndSurvivesAnEmptyInterval) {
    struct Case {
        int current, start, stop;
        bool media;
        int slider;
    };
    const Case cases[] = {
        {0, 0, 49, false, 0},  {49, 0, 49, false, 100}, {24, 0, 49, false, 48},
        {24, 0, 49, true, 49}, {10, 10, 10, false, 0},  {10, 10, 5, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPlaybackControlDlg::SliderOf(c.current, c.start, c.stop, c.media), c.slider)
            << c.current << " in " << c.start << ".." << c.stop;
    }
    EXPECT_EQ(CPlaybackControlDlg::FrameOf(50, 0, 49), 24);
    EXPECT_EQ(CPlaybackControlDlg::FrameOf(100, 10, 49), 49);
    EXPECT_EQ(CPlaybackControlDlg::FrameOf(33, 10, 10), 10);
}

// The frame a host's output shows, by the first byte of ffmpeg's frames.
int Shown(GenericHost& host, const std::vector<std::vector<std::uint8_t>>& frames) {
    IplImage* image = extrastest::OutputImage(host.scheduler);
    for (std::size_t i = 0; image != nullptr && i < frames.size(); ++i) {
        if (std::memcmp(image->imageData, frames[i].data(), movietest::kFrameBytes) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(PlaybackDialog, StepAndSlideWhileStoppedPauseTheAviReaderOnThatFrame) {
    const auto frames = movietest::DecodedFrames(Clip());
    Page p(CLSID_ImagingExtrasAviRead);
    ASSERT_EQ(p.host.Init(), S_OK);
    ASSERT_EQ(p.host.Start(), S_OK);
    ASSERT_EQ(p.host.Execute(), S_OK);
    p.host.manager.ClearCalls();
    p.Click("22087");  // one step forward
    EXPECT_EQ(p.host.manager.Calls(), std::vector<std::string>{"SetIcon 2"});
    ASSERT_EQ(p.host.Execute(), S_OK);
    EXPECT_EQ(Shown(p.host, frames), 1);
    p.Click("22088");  // far forward
    ASSERT_EQ(p.host.Execute(), S_OK);
    EXPECT_EQ(Shown(p.host, frames), 11);
    EXPECT_EQ(p.Control<QLineEdit>("22081")->text(), QStringLiteral("11"));
    p.Click("22080");  // far back, not before the start
    p.Click("22080");
    ASSERT_EQ(p.host.Execute(), S_OK);
    EXPECT_EQ(Shown(p.host, frames), 0);
    // Stopped again, the slider moves the frame and pauses.
    p.Click("22086");
    p.host.manager.ClearCalls();
    p.Control<QSlider>("22079")->setValue(50);
    EXPECT_EQ(p.host.manager.Calls(), std::vector<std::string>{"SetIcon 2"});
    ASSERT_EQ(p.host.Execute(), S_OK);
    EXPECT_EQ(Shown(p.host, frames), 24);  // 0 + 49 × 50 / 100
    p.host.Stop();
    p.host.Done();
}

// The media reader playing the clip, with the frame each pass showed.
class MediaReaderPasses : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(p.StartWith(kPlay)); }
    void TearDown() override {
        p.host.Stop();
        p.host.Done();
    }
    void Pass() {
        ASSERT_EQ(p.host.Execute(), S_OK);
        shown.push_back(Shown(p.host, frames));
    }

    const std::vector<std::vector<std::uint8_t>> frames = movietest::DecodedFrames(Clip());
    Page p{CLSID_ImagingExtrasMultimediaFileRead};
    std::vector<int> shown;
};

// The media reader decodes the frame it sends straight into its output and holds only frames
// it does not send at once: whatever went where, a paused reader shows the frame it paused on
// and, after a move, the frame moved to, at every pass, and plays on from there.
TEST_F(MediaReaderPasses, PausedAndMovedShowsThatFrameAtEveryPass) {
    for (int i = 0; i < 3; ++i) {
        Pass();
    }
    ASSERT_EQ(p.host.Command(kPause), S_OK);
    Pass();  // the frame the last playing pass released
    Pass();
    p.Control<QSlider>("22079")->setValue(50);  // halfway: frame 24
    Pass();
    Pass();
    Pass();
    ASSERT_EQ(p.host.Command(kPlay), S_OK);
    Pass();
    Pass();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 3, 3, 24, 24, 24, 25}));
}

// The media reader's step buttons move ten frames on and back from the paused frame.
TEST_F(MediaReaderPasses, StepsTenFramesOnAndBack) {
    Pass();
    ASSERT_EQ(p.host.Command(kPause), S_OK);
    Pass();
    // A step is taken by the next pass and shown from the pass after it.
    p.Click("22087");  // step forward
    Pass();
    Pass();
    p.Click("22083");  // step back
    Pass();
    Pass();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 11, 11, 1}));
}

TEST(PlaybackDialog, TypedFramesTurnYellowUntilOkAppliesThemUnchanged) {
    const auto frames = movietest::DecodedFrames(Clip());
    Page p(CLSID_ImagingExtrasAviRead);
    ASSERT_TRUE(p.StartWith(kPause));
    ASSERT_EQ(p.host.Execute(), S_OK);
    auto* edit = p.Control<QLineEdit>("22081");
    const QColor normal = edit->palette().color(QPalette::Base);
    p.host.manager.ClearCalls();
    edit->clear();
    QTest::keyClicks(edit, "33");
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(252, 249, 143));
    const auto calls = p.host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NotifyCustomDlgChange"), calls.end());
    ztr::MessageEvent ok(0x0111, 1, 0);
    QCoreApplication::sendEvent(p.page, &ok);
    EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
    ASSERT_EQ(p.host.Execute(), S_OK);
    EXPECT_EQ(Shown(p.host, frames), 33);
    std::filesystem::create_directories(ZTR_SCREENSHOT_DIR);
    p.page->setWindowTitle(QStringLiteral("AviRead <dialog.avi>"));
    p.page->show();
    QApplication::processEvents();
    EXPECT_TRUE(p.page->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/playback_dialog.png")));
    // A number beyond the interval is used as typed.
    edit->setText(QStringLiteral("400"));
    QCoreApplication::sendEvent(p.page, &ok);
    EXPECT_EQ(edit->text(), QStringLiteral("400"));
    // The page is the block's one: a second one is refused.
    HWND second = nullptr;
    EXPECT_EQ(p.host.block()->OpenCustomDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);
    p.host.Stop();
    p.host.Done();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
