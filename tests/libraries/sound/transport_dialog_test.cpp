// The transport dialogs of the wave file readers, clicked as a user does on real blocks: each
// button's state, the buttons enabled and pressed in each state, the position and the slider
// following the passes and the go-to buttons, nothing to press while the reader is idle, and one
// dialog per block at a time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "generic_host.h"
#include "platform/qt/message_event.h"
#include "sound_clsids.h"
#include "sound_test_support.h"

namespace {

using gentest::GenericHost;
using soundtest::TempPath;
using soundtest::WavBuilder;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// The GUI application, made before the first test and ended after the last (registered after
// the libraries' environment, so it ends before them).
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "transport-test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
const ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

constexpr DWORD kFrames = 1000;  // 8000 Hz mono ramp

// The buttons by control id.
constexpr int kGotoBeginning = 22080, kRewind = 22083, kPlay = 22084, kPause = 22085, kStop = 22086,
              kFastForward = 22087, kGotoEnd = 22088;
const int kTapeButtons[] = {kGotoBeginning, kRewind, kPlay, kPause, kStop, kFastForward, kGotoEnd};

// A reader of one family, set up to read buffers of `buffer` frames, not looping, continuous.
struct Variant {
    const char* name;
    const CLSID* clsid;
    int resource;          // the dialog's resource number
    bool tape;             // rewind and fast forward
    DWORD buffer;          // frames per pass
    int firstTransportID;  // the "Play" command
    int loopID;
    std::function<void(GenericHost&)> configure;
};

std::vector<Variant> Variants() {
    return {
        {"WaveFileReader", &CLSID_SoundWaveFileReader, 22078, true, 100, 8, 2,
         [](GenericHost& host) {
             host.SetInt(2, 0);    // Loop
             host.SetInt(5, 4);    // the custom buffer size
             host.SetInt(6, 100);  // of 100 frames
         }},
        {"WaveFileReaderVariableSpeed", &CLSID_SoundWaveFileReaderVariableSpeed, 22079, false, 100,
         9, 2,
         [](GenericHost& host) {
             host.SetInt(2, 0);
             host.SetInt(6, 4);
             host.SetInt(7, 100);
         }},
        {"WaveFileReaderOld", &CLSID_SoundWaveFileReaderOld, 22078, true, 80, 7, 5,
         [](GenericHost& host) {
             host.SetInt(5, 0);   // Loop
             host.SetInt(2, 10);  // 10 ms: 80 frames
         }},
    };
}

// A reader on the host with its dialog open and shown.
class Reader {
public:
    explicit Reader(const Variant& v) : variant(v), host(*v.clsid) {
        const std::string path = TempPath("transport_ramp.wav");
        soundtest::WriteBytes(
            path,
            WavBuilder().Riff().Format(1, 1, 8000, 16).Data16(soundtest::Ramp(kFrames)).Build());
        host.Connect();
        EXPECT_EQ(host.SetText(0, path), S_OK);
        v.configure(host);
    }
    ~Reader() {
        if (page != nullptr) {
            EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
        }
    }
    void Open() {
        HWND window = nullptr;
        ASSERT_EQ(host.block()->OpenCustomDlg(&window), S_OK);
        page = qobject_cast<QDialog*>(ztr::FromHwnd(window));
        ASSERT_NE(page, nullptr);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    }
    QPushButton* Button(int id) { return page->findChild<QPushButton*>(QString::number(id)); }
    void Click(int id) {
        QPushButton* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString Position() { return page->findChild<QLineEdit*>("22081")->text(); }
    int Percent() { return page->findChild<QSlider*>("22079")->value(); }
    std::vector<int> Buttons() const {
        std::vector<int> ids;
        for (int id : kTapeButtons) {
            if (variant.tape || (id != kRewind && id != kFastForward)) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // The buttons enabled, and the one shown pressed (0 for none).
    std::vector<int> Enabled() {
        std::vector<int> ids;
        for (int id : Buttons()) {
            if (Button(id)->isEnabled()) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    int Pressed() {
        int pressed = 0;
        for (int id : Buttons()) {
            if (Button(id)->isChecked()) {
                EXPECT_EQ(pressed, 0) << "two buttons pressed";
                pressed = id;
            }
        }
        return pressed;
    }
    std::vector<int> AllBut(int id) const {
        std::vector<int> ids = Buttons();
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        return ids;
    }
    std::string LastIcon() {
        const auto calls = host.manager.Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->rfind("SetIcon", 0) == 0) {
                return *it;
            }
        }
        return {};
    }

    const Variant& variant;
    GenericHost host;
    QDialog* page = nullptr;
};

TEST(TransportDialog, EveryWaveFileReaderOffersItsCustomDialog) {
    for (const CLSID* clsid : {&CLSID_SoundWaveFileReader, &CLSID_SoundWaveFileReaderExternalClock,
                               &CLSID_SoundWaveFileReaderVariableSpeed,
                               &CLSID_SoundWaveFileReaderVariableSpeedExternalClock,
                               &CLSID_SoundWaveFileReaderOld, &CLSID_SoundWaveFileReaderOldSync}) {
        GenericHost host(*clsid);
        EXPECT_EQ(host.Info()->dwGuiFlags,
                  static_cast<DWORD>(ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG));
    }
}

TEST(TransportDialog, OneDialogAtATimeWithItsTemplate) {
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        Reader reader(v);
        EXPECT_EQ(reader.host.block()->CloseCustomDlg(), E_FAIL);  // none open yet
        reader.Open();
        ASSERT_NE(reader.page, nullptr);
        EXPECT_EQ(reader.page->objectName(), QString::number(v.resource));
        HWND second = reinterpret_cast<HWND>(1);
        EXPECT_EQ(reader.host.block()->OpenCustomDlg(&second), E_FAIL);
        EXPECT_EQ(second, nullptr);
        // The template's layout: the buttons the reader has, 20 x 12 dialog units at y 3.
        EXPECT_EQ(reader.page->findChildren<QPushButton*>().size(), reader.Buttons().size());
        EXPECT_EQ(reader.Button(kPlay)->geometry(), QRect(75, 4, 30, 19));
        EXPECT_EQ(reader.Button(kGotoEnd)->geometry(), QRect(202, 4, 30, 19));
        EXPECT_EQ(reader.page->size(), QSize(237, 53));
        EXPECT_FALSE(reader.Button(kPlay)->icon().isNull());
        // Closed, it may open again.
        EXPECT_EQ(reader.host.block()->CloseCustomDlg(), S_OK);
        reader.page = nullptr;
        EXPECT_EQ(reader.host.block()->CloseCustomDlg(), E_FAIL);
        reader.Open();
    }
}

TEST(TransportDialog, NothingToPressWhileTheReaderIsIdle) {
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        Reader reader(v);
        reader.Open();
        EXPECT_TRUE(reader.Enabled().empty());
        EXPECT_EQ(reader.Pressed(), 0);
        EXPECT_EQ(reader.Position(), "0");
        // Initialised, then done again: idle once more.
        ASSERT_EQ(reader.host.Init(), S_OK);
        EXPECT_EQ(reader.Enabled(), reader.AllBut(kStop));
        EXPECT_EQ(reader.Pressed(), kStop);
        ASSERT_EQ(reader.host.Done(), S_OK);
        EXPECT_TRUE(reader.Enabled().empty());
        EXPECT_EQ(reader.Pressed(), 0);
    }
}

// One click, then `passes` passes: the state the click chose, and where the reader stands.
struct Step {
    const char* what;
    int click;
    int passes;
    int state;  // the button shown pressed
    const char* icon;
    DWORD frames;  // in buffers of the variant when `inBuffers`, else frames
    bool inBuffers;
};

TEST(TransportDialog, ButtonsDriveTheReaderAndShowWhereItIs) {
    const Step steps[] = {
        {"play", kPlay, 3, kPlay, "SetIcon 3", 3, true},
        {"pause keeps the place", kPause, 2, kPause, "SetIcon 2", 3, true},
        {"to the end while paused", kGotoEnd, 1, kPause, "SetIcon 2", kFrames, false},
        {"to the beginning while paused", kGotoBeginning, 1, kPause, "SetIcon 2", 0, false},
        {"play again", kPlay, 2, kPlay, "SetIcon 3", 2, true},
        {"stop goes back to the beginning", kStop, 1, kStop, "SetIcon 1", 0, false},
    };
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        Reader reader(v);
        ASSERT_EQ(reader.host.Init(), S_OK);
        ASSERT_EQ(reader.host.Start(), S_OK);
        reader.Open();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            reader.Click(step.click);
            EXPECT_EQ(reader.Pressed(), step.state);
            EXPECT_EQ(reader.Enabled(), reader.AllBut(step.state));
            EXPECT_EQ(reader.LastIcon(), step.icon);
            for (int i = 0; i < step.passes; ++i) {
                ASSERT_EQ(reader.host.Execute(), S_OK);
            }
            const DWORD frames = step.inBuffers ? step.frames * v.buffer : step.frames;
            EXPECT_EQ(reader.Position(), QString::number(frames));
            EXPECT_EQ(reader.Percent(), static_cast<int>(frames * 100 / kFrames));
        }
        // The commands enabled with the buttons: every state command but Stop's own.
        const auto calls = reader.host.manager.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            "EnableParam " + std::to_string(v.firstTransportID + 2) + " 0"),
                  calls.end());
        reader.host.Stop();
        reader.host.Done();
    }
}

TEST(TransportDialog, TapeButtonsWindForwardAndBack) {
    for (const Variant& v : Variants()) {
        if (!v.tape) {
            continue;
        }
        SCOPED_TRACE(v.name);
        Reader reader(v);
        ASSERT_EQ(reader.host.Init(), S_OK);
        ASSERT_EQ(reader.host.Start(), S_OK);
        reader.Open();
        // Fast forward skips a buffer and reads the next: two buffers a pass.
        reader.Click(kFastForward);
        EXPECT_EQ(reader.Pressed(), kFastForward);
        EXPECT_EQ(reader.LastIcon(), "SetIcon 4");
        ASSERT_EQ(reader.host.Execute(), S_OK);
        ASSERT_EQ(reader.host.Execute(), S_OK);
        EXPECT_EQ(reader.Position(), QString::number(4 * v.buffer));
        // Rewind goes back three and reads one: two buffers back a pass.
        reader.Click(kRewind);
        EXPECT_EQ(reader.Pressed(), kRewind);
        EXPECT_EQ(reader.Enabled(), reader.AllBut(kRewind));
        EXPECT_EQ(reader.LastIcon(), "SetIcon 5");
        ASSERT_EQ(reader.host.Execute(), S_OK);
        EXPECT_EQ(reader.Position(), QString::number(2 * v.buffer));
        reader.host.Stop();
        // With the file closed the position reads 0.
        reader.Click(kPause);
        EXPECT_EQ(reader.Position(), "0");
        EXPECT_EQ(reader.Percent(), 0);
        reader.host.Done();
    }
}

// The user clicks while the passes run on the scheduler's thread: what both touch is guarded, and
// a pass hands its refresh to the GUI thread instead of drawing from its own.
TEST(TransportDialog, ClicksWhilePassesRunOnAnotherThread) {
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        Reader reader(v);
        reader.host.SetInt(v.loopID, 1);
        reader.host.scheduler.runsCallbacks = false;  // the GUI thread's work is not the pass's
        ASSERT_EQ(reader.host.Init(), S_OK);
        ASSERT_EQ(reader.host.Start(), S_OK);
        reader.Open();
        std::thread passes([&reader] {
            for (int i = 0; i < 3000; ++i) {
                reader.host.Execute();
            }
        });
        const int clicks[] = {kPlay, kGotoEnd, kFastForward, kPause, kGotoBeginning, kRewind};
        for (int i = 0; i < 120; ++i) {
            const int id = clicks[i % 6];
            if (reader.Button(id) != nullptr) {
                reader.Click(id);
            }
        }
        passes.join();
        reader.Click(kPause);
        EXPECT_EQ(reader.Pressed(), kPause);
        EXPECT_GT(reader.host.scheduler.CountOf("InvokeGUICallback"), 0);
        reader.host.Stop();
        reader.host.Done();
    }
}

// The page as a user sees it, playing a third of the way in, for a look at the layout.
TEST(TransportDialog, Screenshot) {
    const Variant v = Variants().front();
    Reader reader(v);
    ASSERT_EQ(reader.host.Init(), S_OK);
    ASSERT_EQ(reader.host.Start(), S_OK);
    reader.Open();
    reader.Click(kPlay);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(reader.host.Execute(), S_OK);
    }
    EXPECT_TRUE(reader.page->grab().save(QString::fromStdString(TempPath("transport.png"))));
    reader.host.Stop();
    reader.host.Done();
}

}  // namespace
