// The dialog of a crash says where the report is, or that none could be written and why.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>

#include "crash_dialog.h"

namespace {

QStringList LabelTexts(const QDialog& dialog) {
    QStringList texts;
    for (const QLabel* pLabel : dialog.findChildren<QLabel*>())
        texts << pLabel->text();
    return texts;
}

TEST(CrashDialogTest, SaysWhetherTheReportWasWritten) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "crash_dialog_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    struct Case {
        const char* error;
        QStringList expected;
    } const cases[] = {
        {"",
         {"An unrecoverable error occured.\nA detailed description of the problem has been "
          "written in file",
          "/run/user/1000/ZontaraCrash.txt", "The application will now terminate."}},
        {"the folder belongs to another user",
         {"An unrecoverable error occured.\nNo description of the problem could be written in "
          "file",
          "/run/user/1000/ZontaraCrash.txt", "the folder belongs to another user",
          "The application will now terminate."}},
    };
    for (const Case& c : cases) {
        QDialog dialog;
        BuildCrashDialog(dialog, "/run/user/1000/ZontaraCrash.txt", c.error);
        EXPECT_EQ(LabelTexts(dialog), c.expected);
        dialog.adjustSize();
        ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
        EXPECT_TRUE(dialog.grab().save(QString(ZTR_SCREENSHOT_DIR "/crash_dialog_") +
                                           (c.error[0] ? "refused.png" : "written.png"),
                                       "PNG"));
    }
}

}  // namespace
