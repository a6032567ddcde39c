// The KeyBoard block's custom dialog, the one its block dialog shows, driven with the keys and the
// mouse on the offscreen platform: codes added in sorted lines with their records in the same
// order, the check boxes of the selected key, the list locked while the patch runs, deleting the
// last line. A picture of it goes to the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "generic_host.h"
#include "io_clsids.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

template <class Widget>
Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

std::vector<BYTE> PrivateData(GenericHost& host) {
    DWORD size = 0;
    EXPECT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    std::vector<BYTE> bytes(size);
    EXPECT_EQ(host.block()->SavePrivateData(bytes.data()), S_OK);
    return bytes;
}

TEST(KeyBoardDialogTest, AddsSortedKeysTogglesThemAndLocksWhileRunning) {
    GenericHost host(CLSID_IOKeyBoard);
    host.ConnectManager();
    HWND handle = nullptr;
    ASSERT_EQ(host.block()->OpenCustomDlg(&handle), S_OK);
    HWND second = nullptr;
    EXPECT_EQ(host.block()->OpenCustomDlg(&second), E_FAIL);
    auto* dialog = static_cast<QWidget*>(static_cast<QObject*>(handle));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* code = Control<QLineEdit>(dialog, 22000);
    auto* list = Control<QListWidget>(dialog, 22002);
    auto* add = Control<QPushButton>(dialog, 22003);
    auto* remove = Control<QPushButton>(dialog, 22004);
    auto* bypass = Control<QCheckBox>(dialog, 22007);
    ASSERT_TRUE(code && list && add && remove && bypass);
    EXPECT_FALSE(remove->isEnabled());
    for (const char* typed : {"65", "13"}) {
        QTest::keyClicks(code, typed);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("13    \r"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("65    A"));
    EXPECT_EQ(list->currentRow(), 0);
    QTest::mouseClick(bypass, Qt::LeftButton);
    const std::vector<BYTE> expected = {13, 0, 0, 0, 0, 1, 1, 0, 65, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(PrivateData(host), expected);
    EXPECT_FALSE(host.manager.Calls().empty());
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog->grab().save(ZTR_SCREENSHOT_DIR "/keyboard_custom_keys.png"));
    // While the patch runs the list is locked.
    host.ConnectScheduler();
    ASSERT_EQ(host.Start(), S_OK);
    QApplication::processEvents();
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    ASSERT_EQ(host.Stop(), S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(add->isEnabled());
    // Deleting the selected last line selects the new last one.
    list->setCurrentRow(1);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(bypass->isChecked());
    EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
    EXPECT_EQ(host.block()->CloseCustomDlg(), E_FAIL);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
