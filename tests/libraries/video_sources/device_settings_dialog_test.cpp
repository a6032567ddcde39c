// The device settings dialog over a camera's V4L2 controls (the fake device of the capture
// layer's tests): a row per control, every change sent to the device at once, Cancel putting the
// settings back. A picture of the dialog goes to the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QSpinBox>

#include <functional>

#include "device_dialogs.h"
#include "fake_v4l2.h"
#include "platform/capture/v4l2_device.h"

namespace {

using fakev4l2::FakeV4l2;

void WhenShown(std::function<void(QDialog*)> act, Qt::Key close) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(dialog);
        QTest::keyClick(dialog, close);
    });
    timer->start();
}

std::unique_ptr<ztr::capture::CaptureStream> OpenFake(FakeV4l2& io) {
    ztr::capture::CaptureRequest request;
    request.format = {ztr::capture::PixelFormat::Bgr24, 320, 240};
    return ztr::capture::OpenV4l2Capture(io, FakeV4l2::kNode, "usb-fake-1", request, {}, nullptr);
}

TEST(DeviceSettingsDialog, SendsEachChangeToTheDeviceAndKeepsThemOnOk) {
    FakeV4l2 io;
    auto stream = OpenFake(io);
    ASSERT_NE(stream, nullptr);
    WhenShown(
        [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Grabber properties"));
            auto* brightness = dialog->findChild<QSpinBox*>();
            auto* gain = dialog->findChild<QCheckBox*>();
            auto* powerLine = dialog->findChild<QComboBox*>();
            ASSERT_TRUE(brightness != nullptr && gain != nullptr && powerLine != nullptr);
            EXPECT_EQ(brightness->value(), 128);
            EXPECT_EQ(powerLine->currentText(), QStringLiteral("50 Hz"));
            brightness->setValue(200);
            gain->setChecked(false);
            powerLine->setCurrentIndex(2);
            QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR));
            dialog->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/video_device_settings.png"));
        },
        Qt::Key_Return);
    EXPECT_TRUE(ztr::video::ShowDeviceSettingsDialog(*stream, "Grabber properties"));
    EXPECT_EQ(io.Control(FakeV4l2::kBrightness), 200);
    EXPECT_EQ(io.Control(FakeV4l2::kAutoGain), 0);
    EXPECT_EQ(io.Control(FakeV4l2::kPowerLine), 2);
}

TEST(DeviceSettingsDialog, PutsTheSettingsBackOnCancel) {
    FakeV4l2 io;
    auto stream = OpenFake(io);
    ASSERT_NE(stream, nullptr);
    WhenShown([](QDialog* dialog) { dialog->findChild<QSpinBox*>()->setValue(3); }, Qt::Key_Escape);
    EXPECT_FALSE(ztr::video::ShowDeviceSettingsDialog(*stream, "Video source"));
    EXPECT_EQ(io.Control(FakeV4l2::kBrightness), 128);
}

}  // namespace
