// The registrar driven through its controls on the offscreen platform, as a user drives it: the
// start dialog's two operations, the main dialog's folder tree opened by double clicks and by
// Enter, the location choice, Help and About, "Register" and Escape; the setting each leaves in
// the registry. Pictures of every window go to the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "folder_list_widget.h"
#include "folder_setting.h"
#include "platform/registry.h"
#include "registrar_dialogs.h"
#include "shown_window.h"
#include "tool_about_box.h"
#include "tool_files.h"

namespace {

namespace fs = std::filesystem;
using namespace ztr::freeframe_registrar;
using registrartest::Shown;
using registrartest::Visible;

std::string StoredSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\FreeFrame", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return "<none>";
    }
    char value[512] = {};
    DWORD size = sizeof value;
    RegQueryValueEx(key, "FreeFramePluginsPath", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                    &size);
    RegCloseKey(key);
    return value;
}

void Shot(QWidget* widget, const char* name) {
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(widget->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + name, "PNG"));
}

QStringList ListTexts(const CFolderListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->item(i)->text());
    }
    return texts;
}

int RowOf(const CFolderListWidget* list, const QString& text) {
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->item(i)->text() == text) {
            return i;
        }
    }
    return -1;
}

void DoubleClick(CFolderListWidget* list, const QString& text) {
    const int row = RowOf(list, text);
    ASSERT_GE(row, 0) << text.toStdString();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Clicks the OK button of a message box or an About/Help box.
void ClickOk(QWidget* box) {
    QAbstractButton* ok = nullptr;
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        ok = message->button(QMessageBox::Ok);
    } else if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
        ok = buttons->button(QDialogButtonBox::Ok);
    }
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

class RegistrarDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path.empty());
        for (const char* folder : {"plugins/effects", "plugins/sources", "plugins/.cache"}) {
            fs::create_directories(root / folder);
        }
        std::ofstream(root / "plugins" / "readme.txt") << "not a folder";
        ASSERT_TRUE(UnregisterFreeFrameFolder());
    }
    QString Path(const std::string& below = {}) const {
        return QString::fromStdString(below.empty() ? root.string() : (root / below).string());
    }
    // The start dialog on its own, as the program opens it; `status` gets the result.
    StartDialog* Open() {
        OpenRegistrar(nullptr, {Path("plugins"), {QStringLiteral("/"), Path()}},
                      [this](int result) { status = result; });
        return Shown<StartDialog>();
    }
    CRegistrarDialog* OpenMainDialog() {
        StartDialog* start = Open();
        EXPECT_NE(start, nullptr);
        if (start == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(start->registerButton(), Qt::LeftButton);
        return Shown<CRegistrarDialog>();
    }

    tooltest::CTempFolder temporary{"ztr-registrar-test"};
    const fs::path root = fs::canonical(temporary.path);
    int status = -1;
};

TEST_F(RegistrarDialogTest, RegisterWalksTheFolderTreeAndStoresTheChosenFolder) {
    QPointer<StartDialog> start = Open();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->windowTitle(), kTitle);
    Shot(start, "freeframe_registrar_start.png");
    QTest::mouseClick(start->registerButton(), Qt::LeftButton);
    QPointer<CRegistrarDialog> dialog = Shown<CRegistrarDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), kTitle);
    EXPECT_FALSE(dialog->windowIcon().isNull());
    CFolderListWidget* list = dialog->FolderList();

    // The start folder: its path's components from the root, then its sub-folders one level
    // deeper; the folder beginning with "." and the file stay out. The last component is chosen,
    // and the place that holds the folder.
    EXPECT_EQ(dialog->FolderText()->text(), Path("plugins"));
    QStringList expected{QStringLiteral("/")};
    expected += Path("plugins").split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int components = static_cast<int>(expected.size());
    expected += QStringList{QStringLiteral("effects"), QStringLiteral("sources")};
    EXPECT_EQ(ListTexts(list), expected);
    EXPECT_EQ(list->currentRow(), components - 1);
    for (int i = 0; i < list->count(); ++i) {
        const bool component = i < components;
        const std::uint32_t word = list->item(i)->data(CFolderListWidget::kWordRole).toUInt();
        EXPECT_EQ(word & 0xFFFF, static_cast<std::uint32_t>(component ? i : components)) << i;
        EXPECT_EQ(word >> 16, component ? 1u : 0u) << i;
    }
    EXPECT_EQ(dialog->Locations()->currentText(), Path());
    EXPECT_EQ(dialog->Locations()->count(), 2);
    Shot(dialog, "freeframe_registrar_main.png");

    // A double click opens a sub-folder; Enter on a path component goes back up to it (and does
    // not press "Register").
    DoubleClick(list, QStringLiteral("effects"));
    EXPECT_EQ(dialog->FolderText()->text(), Path("plugins/effects"));
    EXPECT_EQ(list->item(list->count() - 1)->text(), "effects");
    EXPECT_EQ(list->currentRow(), list->count() - 1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->FolderText()->text(), Path("plugins"));
    EXPECT_EQ(StoredSetting(), "<none>");

    // Another place browses from its root; back to the test's folder.
    dialog->Locations()->setFocus();
    QTest::keyClick(dialog->Locations(), Qt::Key_Up);
    EXPECT_EQ(dialog->Locations()->currentText(), "/");
    EXPECT_EQ(dialog->FolderText()->text(), "/");
    EXPECT_EQ(list->item(0)->text(), "/");
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(dialog->Locations(), Qt::Key_Down);
    EXPECT_EQ(dialog->FolderText()->text(), Path());
    DoubleClick(list, QStringLiteral("plugins"));
    EXPECT_EQ(dialog->FolderText()->text(), Path("plugins"));

    // Help and About, each closed with its OK.
    QTest::mouseClick(dialog->HelpButton(), Qt::LeftButton);
    QDialog* help = Shown<CRegistrarHelpDialog>();
    ASSERT_NE(help, nullptr);
    const auto* helpText = help->findChild<QLabel*>(QStringLiteral("helpText"));
    ASSERT_NE(helpText, nullptr);
    EXPECT_TRUE(helpText->text().contains("double-clicking")) << helpText->text().toStdString();
    EXPECT_TRUE(helpText->text().contains("\"Register\""));
    Shot(help, "freeframe_registrar_help.png");
    ClickOk(help);
    QTest::mouseClick(dialog->AboutButton(), Qt::LeftButton);
    QDialog* about = Shown<ztr::tools::CToolAboutBox>(
        QStringLiteral("FreeFrame Plugins Registration Tool ver. 1.0"));
    ASSERT_NE(about, nullptr);
    Shot(about, "freeframe_registrar_about.png");
    ClickOk(about);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about->isVisible() && !help->isVisible(); }));
    EXPECT_TRUE(dialog->isVisible());

    // "Register": the folder is stored, the notice says so and its OK ends the dialog.
    QTest::mouseClick(dialog->RegisterButton(), Qt::LeftButton);
    QMessageBox* done = Shown<QMessageBox>(QStringLiteral("Registration completed"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), "Registration of FreeFrame plugin folder succesfully completed");
    EXPECT_EQ(done->icon(), QMessageBox::Information);
    EXPECT_EQ(StoredSetting(), Path("plugins").toStdString());
    Shot(done, "freeframe_registrar_done.png");
    ClickOk(done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status == 0; }));
    // Every window of the run is gone once closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() && start.isNull(); }));
}

TEST_F(RegistrarDialogTest, EscapeCancelsEitherDialogAndChangesNothing) {
    ASSERT_TRUE(RegisterFreeFrameFolder("/opt/freeframe"));
    StartDialog* start = Open();
    ASSERT_NE(start, nullptr);
    QTest::keyClick(start, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status == 0; }));
    EXPECT_EQ(Visible<CRegistrarDialog>(), nullptr);

    status = -1;
    QPointer<CRegistrarDialog> dialog = OpenMainDialog();
    ASSERT_NE(dialog, nullptr);
    DoubleClick(dialog->FolderList(), QStringLiteral("sources"));
    QTest::keyClick(dialog->FolderList(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status == 0; }));
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(StoredSetting(), "/opt/freeframe");
}

TEST_F(RegistrarDialogTest, UnregisterRemovesTheSettingAndSucceedsWithoutOne) {
    ASSERT_TRUE(RegisterFreeFrameFolder("/opt/freeframe"));
    for (int round = 0; round < 2; ++round) {
        status = -1;
        StartDialog* start = Open();
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start->unregisterButton(), Qt::LeftButton);
        QMessageBox* done = Shown<QMessageBox>(QStringLiteral("Unregistration completed"));
        ASSERT_NE(done, nullptr) << "round " << round;
        EXPECT_EQ(done->text(), "FreeFrame plugin folder succesfully unregistered");
        EXPECT_EQ(StoredSetting(), "<none>");
        ClickOk(done);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status == 0; }));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
