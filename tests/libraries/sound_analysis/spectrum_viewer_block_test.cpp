// SpectrumViewer on the fake host with its custom dialog, offscreen: one dialog at a time, black
// until the patch's Check, drawn from the scheduler's thread and repainted on the GUI thread, the
// channel brought into range, a dialog opened for a new run following that run's format, and a
// sweep through the FFT block wrapping across the picture (left in build/screenshots).
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "generic_host.h"
#include "platform/qt/message_event.h"
#include "sound_analysis_clsids.h"
#include "sound_feed.h"
#include "spectra.h"

namespace {

using gentest::GenericHost;
using satest::Spectrum;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// The GUI application, made after the libraries' environment, so it ends before them.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "viewer-test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
const ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

constexpr int kChannel = 0;
constexpr DWORD kRate = 44100;
constexpr int kPictureId = 22000;
// The picture: 383 x 249 dialog units of the 8-point dialog font.
constexpr int kWidth = 574;
constexpr int kHeight = 404;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kBlue = qRgb(0, 0, 255);

// Counts the paint events of a widget and whether each came on the GUI thread.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    std::atomic<int> paints{0};
    std::atomic<bool> offGuiThread{false};

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
                offGuiThread = true;
            }
        }
        return false;
    }
};

// A viewer on an FFT input of the format, its dialog opened when asked.
class Viewer {
public:
    Viewer() : host(CLSID_SoundAnalysisSpectrumViewer) {}
    ~Viewer() {
        if (dialog != nullptr) {
            EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
        }
    }
    IDT1DFftBuffer* SetInput(DWORD channels, DWORD points) {
        buffer = satest::AsFftBuffer(host.scheduler.SetInput(
            0, CLSID_DT1DFftBuffer, satest::FftInitData(channels, kRate, 1764, points, 1764)));
        return buffer;
    }
    void Open() {
        HWND window = nullptr;
        ASSERT_EQ(host.block()->OpenCustomDlg(&window), S_OK);
        dialog = qobject_cast<QDialog*>(ztr::FromHwnd(window));
        ASSERT_NE(dialog, nullptr);
        picture = dialog->findChild<QWidget*>(QString::number(kPictureId));
        ASSERT_NE(picture, nullptr);
    }
    void Show() {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    void Close() {
        EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
        dialog = nullptr;
        picture = nullptr;
    }
    // The picture as the control paints it.
    QImage Shown() {
        QCoreApplication::processEvents();
        return picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    GenericHost host;
    IDT1DFftBuffer* buffer = nullptr;
    QDialog* dialog = nullptr;
    QWidget* picture = nullptr;
};

// Every bin of the channel at points x 0.01 (-40 dB: blue).
Spectrum Level40(DWORD points) {
    return Spectrum(points, {points * 0.01, 0.0});
}

// The band of a strip's pixel, from its colour; -1 for a colour no band has.
int BandOf(QRgb pixel) {
    const QRgb bands[] = {qRgb(0, 0, 0),     qRgb(64, 64, 64),   qRgb(0, 0, 128),
                          qRgb(0, 0, 255),   qRgb(255, 0, 0),    qRgb(0, 255, 0),
                          qRgb(255, 255, 0), qRgb(255, 255, 255)};
    for (int band = 0; band < 8; ++band) {
        if (bands[band] == pixel) {
            return band;
        }
    }
    return -1;
}

bool AllBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kBlack) {
                return false;
            }
        }
    }
    return true;
}

TEST(SpectrumViewerBlock, DeclaresItsDialogs) {
    GenericHost host(CLSID_SoundAnalysisSpectrumViewer);
    EXPECT_EQ(host.Info()->dwGuiFlags,
              static_cast<DWORD>(ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG));
}

// One dialog at a time, of the template's size; black while the block is not connected to its
// scheduler, the scale and legend from the next Check on; a dialog opened on a checked block is
// drawn at once; spectra draw nothing once Done released the view.
TEST(SpectrumViewerBlock, OneDialogBlackUntilTheNextCheck) {
    Viewer viewer;
    viewer.host.ConnectManager();
    EXPECT_EQ(viewer.host.block()->CloseCustomDlg(), E_FAIL);
    viewer.Open();
    ASSERT_NE(viewer.dialog, nullptr);
    EXPECT_EQ(viewer.dialog->objectName(), QStringLiteral("22003"));
    EXPECT_EQ(viewer.dialog->size(), QSize(595, 427));
    EXPECT_EQ(viewer.picture->geometry(), QRect(10, 11, kWidth, kHeight));
    HWND second = reinterpret_cast<HWND>(1);
    EXPECT_EQ(viewer.host.block()->OpenCustomDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(AllBlack(viewer.Shown()));

    viewer.host.ConnectScheduler();
    viewer.SetInput(1, 2048);
    ASSERT_EQ(viewer.host.Init(), S_OK);
    EXPECT_TRUE(AllBlack(viewer.Shown()));
    ASSERT_EQ(viewer.host.Check(), S_OK);
    EXPECT_EQ(viewer.Shown().pixel(2, kHeight / 2), kGrey);
    viewer.Close();
    EXPECT_EQ(viewer.host.block()->CloseCustomDlg(), E_FAIL);

    viewer.Open();
    ASSERT_NE(viewer.dialog, nullptr);
    EXPECT_EQ(viewer.Shown().pixel(2, kHeight / 2), kGrey);
    satest::WriteBins(viewer.buffer, 0, Level40(2048));
    ASSERT_EQ(viewer.host.Execute(), S_OK);
    EXPECT_EQ(viewer.Shown().pixel(40, kHeight / 2), kBlue);
    ASSERT_EQ(viewer.host.Done(), S_OK);
    satest::WriteBins(viewer.buffer, 0, Spectrum(2048, {2048.0, 0.0}));
    ASSERT_EQ(viewer.host.Execute(), S_OK);
    const QImage after = viewer.Shown();
    EXPECT_EQ(after.pixel(42, kHeight / 2), kWhite);  // the cursor, not a white strip
    EXPECT_EQ(after.pixel(43, kHeight / 2), kBlack);
    EXPECT_EQ(viewer.host.scheduler.OpenLocks(), 0);
}

// Spectra executed on another thread become strips at once; the control is repainted by the GUI
// thread when it takes its events, never by the drawing thread, also while that thread draws.
TEST(SpectrumViewerBlock, StripsDrawnOnTheSchedulerThreadRepaintOnTheGuiThread) {
    Viewer viewer;
    viewer.host.Connect();
    viewer.SetInput(1, 1024);
    viewer.Open();
    ASSERT_NE(viewer.dialog, nullptr);
    viewer.Show();
    PaintCounter counter(viewer.picture);
    ASSERT_EQ(viewer.host.Init(), S_OK);
    ASSERT_EQ(viewer.host.Check(), S_OK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    const int before = counter.paints;
    satest::WriteBins(viewer.buffer, 0, Level40(1024));
    std::thread scheduler([&] {
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(viewer.host.Execute(), S_OK);
        }
    });
    scheduler.join();
    EXPECT_EQ(counter.paints, before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; }));
    EXPECT_FALSE(counter.offGuiThread);
    const QImage shown = viewer.Shown();
    for (int x = 40; x < 50; ++x) {
        EXPECT_EQ(shown.pixel(x, kHeight / 2), kBlue) << "column " << x;
    }
    EXPECT_EQ(shown.pixel(50, kHeight / 2), kWhite);

    // The GUI thread painting while the scheduler's thread draws, strip after strip.
    std::atomic<bool> done{false};
    std::thread drawing([&] {
        for (int n = 0; n < 200; ++n) {
            EXPECT_EQ(viewer.host.Execute(), S_OK);
        }
        done = true;
    });
    while (!done) {
        viewer.Shown();
    }
    drawing.join();
    EXPECT_FALSE(counter.offGuiThread);
    viewer.host.Done();
}

// Channel 3 of two: the warning, the parameter set to 1 (the host told), channel 1 drawn; Done
// takes the bound away.
TEST(SpectrumViewerBlock, ChannelIsBroughtIntoRange) {
    Viewer viewer;
    viewer.host.Connect();
    viewer.SetInput(2, 1024);
    ASSERT_EQ(viewer.host.SetInt(kChannel, 3), S_OK);
    viewer.Open();
    ASSERT_EQ(viewer.host.Init(), S_OK);
    ASSERT_EQ(viewer.host.Check(), S_OK);
    EXPECT_EQ(
        viewer.host.manager.Texts(ZTRM_WARNING_LEVEL),
        std::vector<std::string>{"CSpectrumViewer::Check -- Channel index was out of range!\n"});
    EXPECT_EQ(viewer.host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
    EXPECT_EQ(viewer.host.GetInt(kChannel), 1);
    EXPECT_NE(viewer.host.Info()->pParam[kChannel].dwFlags & ZTRP_HASMAX_FLAG, 0u);
    satest::WriteBins(viewer.buffer, 1, Level40(1024));
    ASSERT_EQ(viewer.host.Execute(), S_OK);
    EXPECT_EQ(viewer.Shown().pixel(40, kHeight / 2), kBlue);
    viewer.host.Done();
    EXPECT_EQ(viewer.host.Info()->pParam[kChannel].dwFlags & ZTRP_HASMAX_FLAG, 0u);
}

// The dialog opened on a block connected for a second run, before that run's Check, starts with
// the first run's format (2048 points); Check gives it the second run's (256), whose spectra hold
// only 256 bins: a strip of 128 rows, the rows between them black.
TEST(SpectrumViewerBlock, ADialogOpenedForANewRunFollowsItsFormat) {
    Viewer viewer;
    viewer.host.Connect();
    viewer.SetInput(1, 2048);
    ASSERT_EQ(viewer.host.Init(), S_OK);
    ASSERT_EQ(viewer.host.Check(), S_OK);
    viewer.host.Done();
    viewer.host.Disconnect();

    viewer.host.Connect();
    viewer.Open();
    ASSERT_NE(viewer.dialog, nullptr);
    viewer.SetInput(1, 256);
    ASSERT_EQ(viewer.host.Init(), S_OK);
    ASSERT_EQ(viewer.host.Check(), S_OK);
    satest::WriteBins(viewer.buffer, 0, Level40(256));
    ASSERT_EQ(viewer.host.Execute(), S_OK);
    const QImage shown = viewer.Shown();
    int painted = 0;
    for (int y = 0; y < kHeight; ++y) {
        painted += shown.pixel(40, y) == kBlue ? 1 : 0;
    }
    EXPECT_EQ(painted, 127);
    EXPECT_EQ(shown.pixel(40, kHeight - 1 * kHeight / 128), kBlue);
    EXPECT_EQ(shown.pixel(40, kHeight - 1 * kHeight / 128 - 1), kBlack);
    viewer.host.Done();
}

// An exponential sine sweep of amplitude 0.9 from 200 Hz to 12 kHz over `buffers` buffers of
// 1764 samples at 44100 Hz: its samples and its frequency at sample i.
struct Sweep {
    static constexpr double kFrom = 200.0;
    static constexpr double kTo = 12000.0;
    explicit Sweep(int buffers) : length(buffers * 1764.0) {}
    double Frequency(double i) const { return kFrom * std::pow(kTo / kFrom, i / length); }
    float Sample(double i) const {
        const double k = std::log(kTo / kFrom);
        const double phase = 2 * std::numbers::pi * kFrom * (length / kRate) / k *
                             (std::pow(kTo / kFrom, i / length) - 1.0);
        return static_cast<float>(0.9 * std::sin(phase));
    }
    double length;
};

// The sweep through the FFT block (2048 points, Blackman) into the viewer, 260 spectra: the
// strips wrap after (574 - 90) / 2 = 242 and the newest ones stand on the oldest; in each strip
// the loudest rows (-25 dB and above) are at the sweep's frequency at the centre of its window.
TEST(SpectrumViewerBlock, ASweepThroughTheFftWrapsAcrossThePicture) {
    constexpr int kBuffers = 260;
    constexpr int kPoints = 2048;
    soundtest::SoundFeed fft(CLSID_SoundAnalysis1DFFT);
    fft.host.Connect();
    fft.SetInput(0, 1, 1764, kRate);
    ASSERT_EQ(fft.host.SetInt(1, 1), S_OK);  // "Win. (Blackman)"
    ASSERT_EQ(fft.host.Init(), S_OK);

    Viewer viewer;
    viewer.host.Connect();
    viewer.SetInput(1, kPoints);
    viewer.Open();
    ASSERT_NE(viewer.dialog, nullptr);
    viewer.Show();
    ASSERT_EQ(viewer.host.Init(), S_OK);
    ASSERT_EQ(viewer.host.Check(), S_OK);

    const Sweep sweep(kBuffers);
    std::vector<float> samples(1764);
    for (int n = 0; n < kBuffers; ++n) {
        for (int i = 0; i < 1764; ++i) {
            samples[static_cast<std::size_t>(i)] = sweep.Sample(n * 1764.0 + i);
        }
        fft.Fill(0, 0, samples);
        ASSERT_EQ(fft.host.Execute(), S_OK);
        satest::WriteBins(
            viewer.buffer, 0,
            satest::BinsOf(fft.host.scheduler.Published(0).back().serialized, kPoints, 0));
        ASSERT_EQ(viewer.host.Execute(), S_OK);
        if (n % 16 == 0) {
            QCoreApplication::processEvents();
        }
    }
    const QImage shown = viewer.Shown();

    // Spectrum 259 went to 40 + (2 x 259 mod 484) = 74; the cursor is on 76.
    for (int y = 0; y < kHeight; ++y) {
        ASSERT_EQ(shown.pixel(76, y), kWhite) << "cursor row " << y;
    }
    struct Strip {
        int n;
        int x;
    };
    std::vector<Strip> strips;
    for (int n = 20; n < 242; n += 10) {
        strips.push_back({n, 40 + 2 * n});  // the first pass, right of the cursor
    }
    for (int n = 244; n < kBuffers; n += 5) {
        strips.push_back({n, 40 + 2 * n - 484});  // the second pass
    }
    for (const Strip& strip : strips) {
        SCOPED_TRACE(testing::Message() << "spectrum " << strip.n << " at x " << strip.x);
        // Row H - i shows bin i x 1024 / H; a row takes one bin of the 2.5 it stands for, so
        // the peak shows in the loudest band the strip has, not always in white.
        int loudest = 0;
        for (int y = 1; y < kHeight; ++y) {
            loudest = std::max(loudest, BandOf(shown.pixel(strip.x, y)));
        }
        EXPECT_GE(loudest, 6);
        double sum = 0.0;
        int rows = 0;
        for (int y = 1; y < kHeight; ++y) {
            if (BandOf(shown.pixel(strip.x, y)) == loudest) {
                sum += (kHeight - y) * 1024.0 / kHeight * kRate / kPoints;
                ++rows;
            }
        }
        ASSERT_GT(rows, 0);
        const double expected = sweep.Frequency((strip.n + 1) * 1764.0 - kPoints / 2.0);
        EXPECT_NEAR(sum / rows, expected, std::max(150.0, 0.03 * expected));
        EXPECT_EQ(shown.pixel(strip.x + 1, kHeight / 2), shown.pixel(strip.x, kHeight / 2));
    }
    EXPECT_EQ(shown.pixel(2, kHeight / 2), kGrey);  // the scale

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const QString path = QStringLiteral(ZTR_SCREENSHOT_DIR "/spectrum_viewer_sweep.png");
    EXPECT_TRUE(viewer.dialog->grab().save(path, "PNG"));
    std::printf("spectrum viewer picture: %s\n", qPrintable(path));
    viewer.host.Done();
    fft.host.Done();
}

}  // namespace
