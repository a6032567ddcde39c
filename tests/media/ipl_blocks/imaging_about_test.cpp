// The imaging about dialog: opened once at a time by the block, with the library's title over the
// credits, and a button that shows the version record of the image operations modally.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "platform/window_message.h"
#include "test_block.h"
#include "zontara/sdk/gui/install.h"

namespace {

constexpr const char* kTitle = "Zontara Image Processing Library (Test) ver. 1";

QDialog* DialogOf(HWND hWnd) {
    return qobject_cast<QDialog*>(static_cast<QObject*>(hWnd));
}

template <class Widget>
Widget* Child(QWidget* parent, UINT id) {
    return parent->findChild<Widget*>(QString::number(id));
}

TEST(ImagingAboutDialog, OpensOnceAndClosesOnce) {
    ZtrInstallSdkGui();
    ZtrRegisterImagingAboutDialog(kTitle);
    auto* block = new CIplTestBlock;
    block->AddRef();

    HWND first = nullptr;
    ASSERT_EQ(block->OpenAboutDlg(&first), S_OK);
    ASSERT_NE(DialogOf(first), nullptr);
    EXPECT_TRUE(DialogOf(first)->isVisible());
    EXPECT_FALSE(DialogOf(first)->isModal());
    HWND second = reinterpret_cast<HWND>(1);
    EXPECT_EQ(block->OpenAboutDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);

    auto* text = Child<QPlainTextEdit>(DialogOf(first), kImagingAboutText);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QString::fromLatin1(kTitle));
    EXPECT_EQ(lines[1], QStringLiteral("Based on the Intel IPL - Image Processing Library"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Developers:")));

    EXPECT_EQ(block->CloseAboutDlg(), S_OK);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(block->CloseAboutDlg(), E_FAIL);
    block->Release();
}

TEST(ImagingAboutDialog, TheButtonShowsTheVersionRecordModally) {
    ZtrRegisterImagingAboutDialog(kTitle);
    QDialog about;
    ZtrBuildImagingAboutDialog(&about);
    auto* button = Child<QPushButton>(&about, kIplVersionButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Intel IPL version..."));

    QString shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* version = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(version, nullptr);
        modal = version->isModal();
        EXPECT_EQ(version->windowTitle(), QStringLiteral("About Intel IPL"));
        shown = Child<QPlainTextEdit>(version, kIplVersionText)->toPlainText();
        version->accept();
    });
    button->click();  // returns when the version dialog is closed
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown.trimmed().toStdString(),
              QString::fromStdString(IplVersionText()).remove('\r').trimmed().toStdString());
}

TEST(ImagingAboutDialog, VersionTextFollowsTheRecord) {
    const IPLLibVersion* v = iplGetLibVersion();
    const std::string expected =
        "Intel IPL version\r\nmajor.minor.build = " + std::to_string(v->major) + "." +
        std::to_string(v->minor) + "." + std::to_string(v->build) + "\r\nName: " + v->Name +
        "\r\nVersion: " + v->Version + "\r\nInternal version: " + v->InternalVersion +
        "\r\nBuild date: " + v->BuildDate + "\r\nCall conv: " + v->CallConv + "\r\n";
    EXPECT_EQ(IplVersionText(), expected);
}

}  // namespace
