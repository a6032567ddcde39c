// FilledFrame, FilledFrameSync and HSVToRGB: the frames the generators make and when, the face of
// the "Mode" switch, the colour chooser, and the colour conversion block's checks.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::At;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kWidth, kHeight, kMode, kRed, kGreen, kBlue, kFps, kPickColor };

TEST(FilledFrame, DefaultsGiveABlack384x288ColourFrame25TimesASecond) {
    GenericHost host(CLSID_ImagingExtrasFilledFrame);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{40});
    const ZTR_IMAGE_INIT_DATA format = extrastest::ImageRecord(host.scheduler.OutputInitData(0));
    EXPECT_EQ(format.iWidth, 384);
    EXPECT_EQ(format.iHeight, 288);
    EXPECT_EQ(format.iNumberOfChannels, 3);
    EXPECT_EQ(format.eColorModel, ZTR_IMAGE_BGR);
    EXPECT_EQ(format.bFlipped, 1);
    ASSERT_EQ(host.Execute(), S_OK);
    for (int v : extrastest::Pixels8(OutputImage(host.scheduler)))
        ASSERT_EQ(v, 0);
    // A new rate reaches the scheduler at once, truncated to whole milliseconds.
    ASSERT_EQ(host.SetDouble(kFps, 0.3), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{40, 3333}));
}

TEST(FilledFrame, ColourChannelsAreBlueGreenRed) {
    GenericHost host(CLSID_ImagingExtrasFilledFrame);
    host.Connect();
    ASSERT_EQ(host.SetInt(kWidth, 5), S_OK);
    ASSERT_EQ(host.SetInt(kHeight, 3), S_OK);
    ASSERT_EQ(host.SetInt(kRed, 255), S_OK);
    ASSERT_EQ(host.SetInt(kGreen, 128), S_OK);
    ASSERT_EQ(host.SetInt(kBlue, 0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* image = OutputImage(host.scheduler);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(At<std::uint8_t>(image, 3 * x, y), 0);
            EXPECT_EQ(At<std::uint8_t>(image, 3 * x + 1, y), 128);
            EXPECT_EQ(At<std::uint8_t>(image, 3 * x + 2, y), 255);
        }
    // A run-time change shows in the next frame.
    ASSERT_EQ(host.SetInt(kBlue, 9), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(At<std::uint8_t>(image, 0, 0), 9);
}

TEST(FilledFrame, GrayModeRelabelsAndDisablesAndFillsOneChannel) {
    GenericHost host(CLSID_ImagingExtrasFilledFrame);
    host.Connect();
    ASSERT_EQ(host.SetInt(kMode, 1), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kRed].pchName, "GrayScale");
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"SetIcon 1", "EnableParam 4 0", "EnableParam 5 0",
                                        "NotifyParamChange -1"}));
    ASSERT_EQ(host.SetInt(kRed, 77), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    const ZTR_IMAGE_INIT_DATA format = extrastest::ImageRecord(host.scheduler.OutputInitData(0));
    EXPECT_EQ(format.iNumberOfChannels, 1);
    EXPECT_EQ(format.eColorModel, ZTR_IMAGE_GRAY);
    EXPECT_EQ(format.bFlipped, 0);
    ASSERT_EQ(host.Execute(), S_OK);
    for (int v : extrastest::Pixels8(OutputImage(host.scheduler)))
        ASSERT_EQ(v, 77);
    ASSERT_EQ(host.Done(), S_OK);

    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(kMode, 0), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kRed].pchName, "red");
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"SetIcon 0", "EnableParam 4 1", "EnableParam 5 1",
                                        "NotifyParamChange -1"}));
}

TEST(FilledFrameSync, OneFramePerArrivalAndNoPolling) {
    GenericHost host(CLSID_ImagingExtrasFilledFrameSync);
    host.Connect();
    EXPECT_NE(host.Info()->pParam[kFps].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    host.scheduler.SetInput(0, CLSID_DTScalar, extrastest::ScalarInit(true));
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.SetDouble(kFps, 100.0), S_OK);
    for (int arrival = 0; arrival < 3; ++arrival)
        ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 3u);
    EXPECT_TRUE(host.scheduler.PollingTimes().empty());
}

// The real colour dialog, answered the way a user does.
TEST(FilledFrame, PickColorTakesTheColourChosenInTheDialog) {
    int argc = 1;
    char name[] = "generator_blocks_test";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        GenericHost host(CLSID_ImagingExtrasFilledFrame);
        host.Connect();
        ASSERT_EQ(host.SetInt(kRed, 1), S_OK);
        QColor offered;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->currentColor();
            dialog->setCurrentColor(QColor(10, 20, 30));
            // What the user sees, for a look at the dialog the command opens.
            EXPECT_TRUE(dialog->grab().save("filled_frame_pick_color.png"));
            if (confirm)
                dialog->accept();
            else
                dialog->reject();
        });
        host.manager.ClearCalls();
        ASSERT_EQ(host.Command(kPickColor), S_OK);
        EXPECT_EQ(offered, QColor(1, 0, 0));
        EXPECT_EQ(host.GetInt(kRed), confirm ? 10 : 1);
        EXPECT_EQ(host.GetInt(kGreen), confirm ? 20 : 0);
        EXPECT_EQ(host.GetInt(kBlue), confirm ? 30 : 0);
        EXPECT_EQ(host.manager.Calls(), confirm ? std::vector<std::string>{"NotifyParamChange -1"}
                                                : std::vector<std::string>{});
    }
}

enum { kH, kS, kV };

IDTScalar* FeedScalar(gentest::GenericScheduler& scheduler, int ID, double value, bool valid) {
    auto* scalar = extrastest::As<IDTScalar>(
        scheduler.SetInput(ID, CLSID_DTScalar, extrastest::ScalarInit(true)), IID_IDTScalar);
    scalar->SetDoubleValue(value);
    scalar->SetValidFlag(valid ? TRUE : FALSE);
    return scalar;
}

TEST(HSVToRGB, ConvertsValidInputsAndInvalidatesOtherwise) {
    struct Case {
        const char* name;
        double h, s, v;
        bool valid;
        double r, g, b;
    };
    const Case cases[] = {
        {"green", 120, 1, 1, true, 0, 1, 0},
        {"no saturation", 200, 0, 0.25, true, 0.25, 0.25, 0.25},
        {"invalid", 120, 1, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasHSVToRGB);
        host.Connect();
        FeedScalar(host.scheduler, kH, c.h, true);
        FeedScalar(host.scheduler, kS, c.s, true);
        FeedScalar(host.scheduler, kV, c.v, c.valid);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const double expected[] = {c.r, c.g, c.b};
        for (int ID = 0; ID < 3; ++ID) {
            auto* out = extrastest::As<IDTScalar>(host.scheduler.Output(ID), IID_IDTScalar);
            ASSERT_NE(out, nullptr);
            LONG valid = -1;
            out->GetValidFlag(&valid);
            EXPECT_EQ(valid != 0, c.valid);
            if (c.valid) {
                double value = -1;
                out->GetDoubleValue(&value);
                EXPECT_DOUBLE_EQ(value, expected[ID]);
            }
        }
    }
}

TEST(HSVToRGB, CheckRefusesIntegerScalarsInOrder) {
    struct Case {
        bool hReal, sReal, vReal;
        const char* message;
    };
    const Case cases[] = {
        {false, false, true, "CHSVToRGB::Check -- H must be real.\n"},
        {true, false, false, "CHSVToRGB::Check -- S must be real.\n"},
        {true, true, false, "CHSVToRGB::Check -- V must be real.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHost host(CLSID_ImagingExtrasHSVToRGB);
        host.Connect();
        host.scheduler.SetInput(kH, CLSID_DTScalar, extrastest::ScalarInit(c.hReal));
        host.scheduler.SetInput(kS, CLSID_DTScalar, extrastest::ScalarInit(c.sReal));
        host.scheduler.SetInput(kV, CLSID_DTScalar, extrastest::ScalarInit(c.vReal));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

}  // namespace
