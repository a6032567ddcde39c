// The library's about box as a block of it opens it (the about page of the block dialog): the
// credits with the picture-file library's notice, the version button and the library's icon. It
// leaves a picture of the box in the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

TEST(ImagingExtrasAbout, EveryImagingBlockOpensTheLibraryBox) {
    for (const CLSID& clsid : {CLSID_ImagingExtrasConvert, CLSID_ImagingExtrasSplit}) {
        const gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(clsid);
        ASSERT_TRUE(block);
        HWND window = nullptr;
        ASSERT_EQ(block->OpenAboutDlg(&window), S_OK);
        auto* dialog = qobject_cast<QDialog*>(reinterpret_cast<QObject*>(window));
        ASSERT_NE(dialog, nullptr);
        auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("22000"));
        ASSERT_NE(text, nullptr);
        const QString credits = text->toPlainText();
        EXPECT_TRUE(
            credits.startsWith(QStringLiteral("\nBased on the Intel IPL - Image "
                                              "Processing Library\n")))
            << credits.toStdString();
        EXPECT_TRUE(credits.contains(QStringLiteral(" Ver. 3."))) << credits.toStdString();
        EXPECT_TRUE(credits.contains(QStringLiteral("Developers:\n\t")));
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("22002"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Intel IPL version..."));
        auto* icon = dialog->findChild<QLabel*>(QStringLiteral("28005"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull()) << "the library's icon is one of its resources";
        if (IsEqualGUID(clsid, CLSID_ImagingExtrasConvert)) {
            dialog->resize(460, 320);
            QApplication::processEvents();
            std::filesystem::create_directories(ZTR_SCREENSHOT_DIR);
            EXPECT_TRUE(dialog->grab().save(
                QStringLiteral(ZTR_SCREENSHOT_DIR "/imaging_extras_about.png")));
        }
        EXPECT_EQ(block->CloseAboutDlg(), S_OK);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
