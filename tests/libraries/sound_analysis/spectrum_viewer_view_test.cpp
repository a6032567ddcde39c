// The spectrum viewer's spectrogram drawn on its own, offscreen: the level bands, every row of a
// tall spectrum and the black rows between the bins of a short one, the strips wrapping before
// the legend, the frequency scale and the legend, and pictures too narrow to hold a strip.
#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "spectrum_viewer_view.h"

namespace {

// The widgets' application, for the picture's control and its fonts.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "spectrum-view";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
const ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

constexpr int kControl = 22000;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(128, 128, 128);

QRgb BandColour(int band) {
    return SpectrumBandAt(band).colour.rgb();
}

// A view on a control of the size, in a window of its own.
struct Picture {
    Picture(int width, int height) : window(std::make_unique<QWidget>()) {
        auto* control = new QWidget(window.get());
        control->setObjectName(QString::number(kControl));
        control->setGeometry(0, 0, width, height);
        created = view.Create(window.get(), kControl);
    }
    QRgb At(int x, int y) const { return view.Picture().pixel(x, y); }

    std::unique_ptr<QWidget> window;
    CSPL_SpectrumView view;
    bool created = false;
};

// A spectrum of n points whose bin k has the magnitude points x 10^(level(k) / 20).
std::vector<_SCplx> Spectrum(int points, const std::function<float(int)>& level) {
    std::vector<_SCplx> bins(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) {
        bins[static_cast<std::size_t>(k)] = {
            static_cast<float>(points * std::pow(10.0, level(k) / 20.0)), 0.0f};
    }
    return bins;
}

// Halfway through band b (1 to 7).
float MidBand(int band) {
    return -52.5f + 5.0f * static_cast<float>(band);
}

TEST(SpectrumLevels, EachMagnitudeFallsInItsBand) {
    struct Case {
        double factor;  // of the FFT size
        int band;
    };
    const Case cases[] = {{0.0, 0},
                          {0.001, 0},
                          {std::pow(10.0, -47.5 / 20), 1},
                          {std::pow(10.0, -42.5 / 20), 2},
                          {0.01, 3},  // -40 dB: blue
                          {std::pow(10.0, -32.5 / 20), 4},
                          {std::pow(10.0, -27.5 / 20), 5},
                          {std::pow(10.0, -22.5 / 20), 6},
                          {0.1, 7},  // -20 dB: white
                          {4.0, 7}};
    constexpr int kPoints = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        const float magnitude = static_cast<float>(kPoints * c.factor);
        EXPECT_EQ(SpectrumBandOf(SpectrumLevel(magnitude, kPoints)), c.band);
    }
    // A silent bin's level stops at 1e-5 / N.
    EXPECT_NEAR(SpectrumLevel(0.0f, kPoints), 20 * std::log10(1e-5 / kPoints), 1e-3);
    EXPECT_EQ(BandColour(3), qRgb(0, 0, 255));
    EXPECT_EQ(BandColour(7), kWhite);
}

// N = 1024 in 240 rows: h = 512 >= H, so row H - i shows bin i x 512 / 240 (row 0 would be bin
// 512: it stays black), and the cursor follows the strip.
TEST(SpectrumView, PaintsEveryRowOfATallSpectrum) {
    Picture picture(200, 240);
    ASSERT_TRUE(picture.created);
    picture.view.Init(44100, 1024);
    auto bins = Spectrum(1024, [](int k) { return MidBand(1 + k % 7); });
    picture.view.AddSpectrum(bins.data(), 0);
    for (int i = 1; i < 240; ++i) {
        const QRgb expected = BandColour(1 + (i * 512 / 240) % 7);
        ASSERT_EQ(picture.At(40, 240 - i), expected) << "row " << 240 - i;
        ASSERT_EQ(picture.At(41, 240 - i), expected) << "row " << 240 - i;
    }
    EXPECT_EQ(picture.At(40, 0), kBlack);
    EXPECT_EQ(picture.view.Column(), 42);
    for (int y = 0; y < 240; ++y) {
        ASSERT_EQ(picture.At(42, y), kWhite) << "cursor row " << y;
    }
}

// N = 256 in 240 rows: h = 128 < H, bin k on row H - k x 240 / 128; the rows between stay black.
TEST(SpectrumView, LeavesTheRowsBetweenTheBinsOfAShortSpectrumBlack) {
    Picture picture(200, 240);
    picture.view.Init(44100, 256);
    auto bins = Spectrum(256, [](int k) { return MidBand(1 + k % 7); });
    picture.view.AddSpectrum(bins.data(), 0);
    std::vector<QRgb> expected(240, kBlack);
    for (int k = 1; k < 128; ++k) {
        expected[static_cast<std::size_t>(240 - k * 240 / 128)] = BandColour(1 + k % 7);
    }
    int painted = 0;
    for (int y = 0; y < 240; ++y) {
        ASSERT_EQ(picture.At(40, y), expected[static_cast<std::size_t>(y)]) << "row " << y;
        ASSERT_EQ(picture.At(41, y), expected[static_cast<std::size_t>(y)]) << "row " << y;
        painted += expected[static_cast<std::size_t>(y)] != kBlack ? 1 : 0;
    }
    EXPECT_EQ(painted, 127);
}

// 400 pixels wide: 155 strips, 2 pixels apart from x = 40, before the wrap; x = 348 (= W - 52) is
// refused, so the 155th strip also goes to 40, where the 156th (2 x 155 mod 310 = 0) lands too.
// Nothing is ever drawn on the two columns before the legend.
TEST(SpectrumView, StripsWrapBackToTheScaleBeforeTheLegend) {
    Picture picture(400, 100);
    picture.view.Init(44100, 512);
    struct Step {
        int n;
        int strip;
        int cursor;
    };
    const Step steps[] = {{0, 40, 42},   {1, 42, 44},   {152, 344, 346}, {153, 346, 40},
                          {154, 40, 42}, {155, 40, 42}, {156, 42, 44}};
    std::size_t next = 0;
    for (int n = 0; n <= 156; ++n) {
        const int band = 1 + n % 7;
        auto bins = Spectrum(512, [band](int) { return MidBand(band); });
        picture.view.AddSpectrum(bins.data(), n);
        if (next < std::size(steps) && steps[next].n == n) {
            SCOPED_TRACE(testing::Message() << "spectrum " << n);
            EXPECT_EQ(picture.At(steps[next].strip, 50), BandColour(band));
            EXPECT_EQ(picture.At(steps[next].strip + 1, 50), BandColour(band));
            EXPECT_EQ(picture.view.Column(), steps[next].cursor);
            EXPECT_EQ(picture.At(steps[next].cursor, 50), kWhite);
            ++next;
        }
        ASSERT_EQ(picture.At(348, 50), kBlack) << "spectrum " << n;
        ASSERT_EQ(picture.At(349, 50), kBlack) << "spectrum " << n;
    }
    EXPECT_EQ(next, std::size(steps));
}

// The rows of the tick marks at x = 35 to 39: black on the grey scale.
std::vector<int> TickRows(const Picture& picture) {
    std::vector<int> rows;
    for (int y = 0; y < picture.view.Height(); ++y) {
        bool tick = true;
        for (int x = 35; x < 40; ++x) {
            tick = tick && picture.At(x, y) == kBlack;
        }
        if (tick) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Pixels of black text (darker than the grey under it, whatever the smoothing of the glyphs) in
// the rectangle.
int TextPixels(const Picture& picture, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.view.Height()); ++y) {
        for (int x = left; x < right; ++x) {
            count += qGray(picture.At(x, y)) < 96 ? 1 : 0;
        }
    }
    return count;
}

// At 44100 Hz a tick and a label every 1000 Hz from 1000 to 21000 where a text height apart from
// the previous label, "   Hz" at the top; the legend's eight bands, each with its label, the last
// reaching the bottom; the strips' area black.
TEST(SpectrumView, DrawsTheFrequencyScaleAndTheLegend) {
    QFont font(QStringLiteral("font"));
    font.setPointSize(8);
    for (int height : {404, 240}) {
        SCOPED_TRACE(testing::Message() << height << " rows");
        Picture picture(574, height);
        picture.view.Init(44100, 2048);
        const QImage image = picture.view.Picture();
        const int textHeight = QFontMetrics(font, &image).height();
        std::vector<int> expected;
        int last = -textHeight;
        for (int i = 1; i <= 21; ++i) {
            const int y = i * 1000 * height / 22050;
            if (y - last >= textHeight) {
                expected.push_back(height - y);
                last = y;
            }
        }
        std::vector<int> ticks = TickRows(picture);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ticks, expected);
        EXPECT_EQ(expected.back(), height - 1000 * height / 22050);
        if (height == 404) {
            // 18 rows between labels: room for every one of them.
            EXPECT_LT(textHeight, 18);
            EXPECT_EQ(expected.size(), 21u);
        } else {
            EXPECT_LT(expected.size(), 21u);
        }
        for (int row : expected) {
            EXPECT_GT(TextPixels(picture, 5, row - textHeight / 2, 34, row + textHeight / 2), 3)
                << "label at row " << row;
        }
        EXPECT_GT(TextPixels(picture, 5, 0, 40, textHeight), 3) << "Hz";
        EXPECT_EQ(picture.At(2, height / 2), kGrey);

        const int band = height / 8;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(picture.At(574 - 42, i * band + band / 2), BandColour(i)) << "band " << i;
            EXPECT_GT(TextPixels(picture, 574 - 34, i * band, 574, i * band + textHeight), 3)
                << "label of band " << i;
        }
        EXPECT_EQ(picture.At(574 - 42, height - 1), kWhite);
        EXPECT_EQ(picture.At(573, height - 1), kGrey);
        EXPECT_EQ(picture.At(300, height / 2), kBlack);
    }
}

// Before Init and after Done a spectrum draws nothing; Done keeps the picture.
TEST(SpectrumView, DrawsOnlyWhileInitialised) {
    Picture picture(200, 100);
    auto bins = Spectrum(512, [](int) { return MidBand(7); });
    picture.view.AddSpectrum(bins.data(), 0);
    EXPECT_EQ(picture.At(40, 50), kBlack);
    picture.view.Init(44100, 512);
    picture.view.AddSpectrum(bins.data(), 0);
    const QImage drawn = picture.view.Picture();
    picture.view.Done();
    picture.view.AddSpectrum(bins.data(), 1);
    EXPECT_EQ(picture.view.Picture(), drawn);
    EXPECT_EQ(picture.At(40, 50), kWhite);
}

// The strips need two columns between the scale (40) and the legend's margin (W - 52); a
// narrower picture shows no strip and no cursor, where the wrap's modulus W - 90 is zero (90) or
// negative (60). 96 columns hold a strip.
TEST(SpectrumView, APictureTooNarrowForAStripShowsNone) {
    for (int width : {60, 90, 93, 96}) {
        SCOPED_TRACE(testing::Message() << width << " columns");
        Picture picture(width, 100);
        picture.view.Init(44100, 512);
        const QImage background = picture.view.Picture();
        auto bins = Spectrum(512, [](int) { return MidBand(3); });
        for (int n = 0; n < 3; ++n) {
            picture.view.AddSpectrum(bins.data(), n);
        }
        if (width < 94) {
            EXPECT_EQ(picture.view.Picture(), background);
        } else {
            EXPECT_EQ(picture.At(40, 50), BandColour(3));
            EXPECT_EQ(picture.At(41, 50), BandColour(3));
        }
    }
}

}  // namespace
