// The frame grabber's property commands, as the block dialog's parameter page gives them: the
// capture format dialog driven under QTest sets 640 × 480, which the block reads back and tells
// the host about; the device settings dialog of a device without settings says so. Pictures of
// both go to the build tree's screenshots folder. The capture format lists the sizes a camera
// offers, each with its codes.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <functional>

#include "fake_v4l2.h"
#include "platform/capture/v4l2_io.h"
#include "video_ids.h"
#include "video_test_support.h"

namespace {

using gentest::GenericHost;

enum { kDevice = 0, kGrabberProperties = 1, kCaptureProperties = 2, kWidth = 4, kHeight = 5 };

// Runs `act` on the dialog once it is shown modally, then saves its picture as `name`.
void WhenShown(const char* objectName, const char* name, std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QLatin1String(objectName)) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR));
        act(dialog);
        dialog->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + QLatin1String(name));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    timer->start();
}

TEST(FrameGrabberDialogs, CaptureFormatSetsTheSizeAndTellsTheHost) {
    GenericHost host(CLSID_FrameGrabber);
    host.Connect();
    ASSERT_EQ(host.SetInt(kDevice, videotest::DeviceIndex("Zontara Test Pattern")), S_OK);
    host.manager.ClearCalls();
    WhenShown("CaptureFormatDialog", "frame_grabber_capture_format.png", [](QDialog* dialog) {
        auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("Width"));
        auto* height = dialog->findChild<QSpinBox*>(QStringLiteral("Height"));
        ASSERT_NE(width, nullptr);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(width->value(), 352);
        width->setValue(640);
        height->setValue(480);
    });
    EXPECT_EQ(host.Command(kCaptureProperties), S_OK);
    EXPECT_EQ(host.GetInt(kWidth), 640);
    EXPECT_EQ(host.GetInt(kHeight), 480);
    const auto calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NotifyParamChange -1"), calls.end());
}

TEST(FrameGrabberDialogs, CaptureFormatListsWhatTheCameraOffers) {
    fakev4l2::FakeV4l2 webcam;
    webcam.card = "Fake HD Webcam";
    webcam.fourccs = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG};
    webcam.sizesOf[V4L2_PIX_FMT_YUYV] = {{640, 480}, {320, 240}};
    webcam.sizesOf[V4L2_PIX_FMT_MJPEG] = {{1280, 720}, {640, 480}};
    fakev4l2::FakeBus bus({&webcam});
    ztr::capture::InstallV4l2(&bus);
    GenericHost host(CLSID_FrameGrabber);
    host.Connect();
    ASSERT_EQ(host.SetInt(kDevice, videotest::DeviceIndex("Fake HD Webcam")), S_OK);
    ASSERT_EQ(host.SetInt(kWidth, 320), S_OK);
    ASSERT_EQ(host.SetInt(kHeight, 240), S_OK);
    QStringList items;
    WhenShown("CaptureFormatDialog", "frame_grabber_offered_sizes.png", [&](QDialog* dialog) {
        auto* offered = dialog->findChild<QComboBox*>(QStringLiteral("OfferedSizes"));
        ASSERT_NE(offered, nullptr);
        for (int i = 0; i < offered->count(); ++i) {
            items << offered->itemText(i);
        }
        EXPECT_EQ(offered->currentText(), QStringLiteral("320 x 240  (YUYV)"));
        offered->setCurrentIndex(1);
    });
    EXPECT_EQ(host.Command(kCaptureProperties), S_OK);
    EXPECT_EQ(items, (QStringList{QStringLiteral("(other size)"),
                                  QStringLiteral("1280 x 720  (MJPG decoded)"),
                                  QStringLiteral("640 x 480  (YUYV, MJPG decoded)"),
                                  QStringLiteral("320 x 240  (YUYV)")}));
    EXPECT_EQ(host.GetInt(kWidth), 1280);
    EXPECT_EQ(host.GetInt(kHeight), 720);
    ztr::capture::InstallV4l2(nullptr);
}

TEST(FrameGrabberDialogs, DeviceSettingsOfADeviceWithoutSettingsSaySo) {
    GenericHost host(CLSID_FrameGrabber);
    host.Connect();
    ASSERT_EQ(host.SetInt(kDevice, videotest::DeviceIndex("Zontara Test Pattern")), S_OK);
    QString text;
    WhenShown("DeviceSettingsDialog", "frame_grabber_device_settings.png", [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Grabber properties"));
        for (auto* label : dialog->findChildren<QLabel*>()) {
            text += label->text();
        }
    });
    EXPECT_EQ(host.Command(kGrabberProperties), S_OK);
    EXPECT_EQ(text, QStringLiteral("This device has no settings."));
}

}  // namespace
