// The registrar program's start dialog, driven with the mouse on the offscreen platform: each
// button leads to its operation, the setting is written or removed, and the notices carry the
// program's texts. A picture of the dialog goes to the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "folder_setting.h"
#include "platform/registry.h"
#include "registrar_dialogs.h"

namespace {

using namespace ztr::freeframe_registrar;

struct Notice {
    QString title;
    QString text;
    bool error;
};

std::string StoredSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\FreeFrame", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return "<none>";
    }
    char value[256] = {};
    DWORD size = sizeof value;
    RegQueryValueEx(key, "FreeFramePluginsPath", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                    &size);
    RegCloseKey(key);
    return value;
}

StartDialog::Choice ClickIn(QPushButton* (StartDialog::*button)() const, bool picture) {
    StartDialog dialog;
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    if (picture) {
        EXPECT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
        EXPECT_TRUE(dialog.grab().save(ZTR_SCREENSHOT_DIR "/freeframe_registrar.png"));
    }
    QTest::mouseClick((dialog.*button)(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    return dialog.choice();
}

TEST(RegistrarDialogTest, RegisterAsksForAFolderAndStoresIt) {
    EXPECT_EQ(ClickIn(&StartDialog::registerButton, true), StartDialog::kRegister);
    std::vector<Notice> notices;
    Interaction interaction{[] { return QStringLiteral("/opt/freeframe/"); },
                            [&](const QString& title, const QString& text, bool error) {
                                notices.push_back({title, text, error});
                            }};
    EXPECT_EQ(RunChoice(StartDialog::kRegister, interaction), 0);
    EXPECT_EQ(StoredSetting(), "/opt/freeframe");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Registration completed");
    EXPECT_EQ(notices[0].text, "Registration of FreeFrame plugin folder succesfully completed");
    EXPECT_FALSE(notices[0].error);
    // A cancelled folder choice changes nothing and says nothing.
    notices.clear();
    interaction.chooseFolder = [] { return QString(); };
    EXPECT_EQ(RunChoice(StartDialog::kRegister, interaction), 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(StoredSetting(), "/opt/freeframe");
}

TEST(RegistrarDialogTest, UnregisterRemovesTheSettingAndSucceedsAgainWithout) {
    ASSERT_TRUE(RegisterFreeFrameFolder("/opt/freeframe"));
    EXPECT_EQ(ClickIn(&StartDialog::unregisterButton, false), StartDialog::kUnregister);
    std::vector<Notice> notices;
    Interaction interaction{[] { return QString(); },
                            [&](const QString& title, const QString& text, bool error) {
                                notices.push_back({title, text, error});
                            }};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RunChoice(StartDialog::kUnregister, interaction), 0);
        EXPECT_EQ(StoredSetting(), "<none>");
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].title, "Unregistration completed");
    EXPECT_EQ(notices[1].text, "FreeFrame plugin folder succesfully unregistered");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
