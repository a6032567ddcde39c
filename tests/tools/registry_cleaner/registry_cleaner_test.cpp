// Registrations listed by ProgID through the two categories and cleaned one or all at a time, by
// the functions and through the window.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "cleaner_window.h"
#include "component_cleaner.h"
#include "message_box_answer.h"
#include "platform/catreg.h"
#include "platform/com.h"
#include "system_menu_driver.h"
#include "zontara/contract_ids.h"

namespace {

using namespace ztr::regclean;

constexpr CLSID kDatatype = {0x11111111, 0, 0, {1, 2, 3, 4, 5, 6, 7, 1}};
constexpr CLSID kBlock = {0x22222222, 0, 0, {1, 2, 3, 4, 5, 6, 7, 2}};
constexpr CLSID kBoth = {0x33333333, 0, 0, {1, 2, 3, 4, 5, 6, 7, 3}};
constexpr CLSID kNoProgId = {0x44444444, 0, 0, {1, 2, 3, 4, 5, 6, 7, 4}};

std::string Braced(const CLSID& clsid) {
    char text[40] = {};
    StringFromGUID2(clsid, text, sizeof text);
    return text;
}

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void SetDefault(const std::string& path, const std::string& value) {
    RegSetValue(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, value.c_str(),
                static_cast<DWORD>(value.size()));
}

void Register(const CLSID& clsid, const char* progId, std::vector<CATID> categories) {
    const std::string key = "CLSID\\" + Braced(clsid);
    SetDefault(key, "component");
    SetDefault(key + "\\InprocServer32", "/nowhere/gone.so");
    if (progId != nullptr) {
        SetDefault(key + "\\ProgID", progId);
        SetDefault(std::string(progId) + "\\CLSID", Braced(clsid));
    }
    ICatRegister* catalog = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ICatRegister, reinterpret_cast<void**>(&catalog))));
    catalog->RegisterClassImplCategories(clsid, static_cast<ULONG>(categories.size()),
                                         categories.data());
    catalog->Release();
}

std::vector<std::string> Listed() {
    std::vector<CListedClass> classes;
    EXPECT_TRUE(EnumerateComponents(classes));
    std::vector<std::string> names;
    for (const CListedClass& listed : classes) {
        names.push_back(listed.progId);
    }
    return names;
}

class RegistryCleanerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "registry_cleaner_test";
        static char* argv[] = {name, nullptr};
        // Never destroyed: it would outlive the registry and COM it was used with.
        new QApplication(argc, argv);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    void SetUp() override {
        for (const CLSID& clsid : {kDatatype, kBlock, kBoth, kNoProgId}) {
            CleanComponent(clsid, "");
        }
        for (const char* progId : {"Test.Lib.Datatype.1", "Test.Lib.Block.1", "Test.Lib.Both.1"}) {
            DeleteKeyTree(HKEY_CLASSES_ROOT, progId);
        }
        Register(kDatatype, "Test.Lib.Datatype.1", {CATID_ZontaraDatatypes});
        Register(kBlock, "Test.Lib.Block.1", {CATID_ZontaraBlocks});
        Register(kBoth, "Test.Lib.Both.1", {CATID_ZontaraDatatypes, CATID_ZontaraBlocks});
        Register(kNoProgId, nullptr, {CATID_ZontaraBlocks});
    }
};

TEST_F(RegistryCleanerTest, ListsDatatypesThenBlocksAndCleansAClassEverywhere) {
    // A class in both categories twice; a class without a ProgID not at all.
    const std::vector<std::string> expected = {"Test.Lib.Datatype.1", "Test.Lib.Both.1",
                                               "Test.Lib.Block.1", "Test.Lib.Both.1"};
    ASSERT_EQ(Listed(), expected);

    CleanComponent(kBoth, "Test.Lib.Both.1");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Test.Lib.Datatype.1", "Test.Lib.Block.1"}));
    EXPECT_FALSE(KeyExists("CLSID\\" + Braced(kBoth)));
    EXPECT_FALSE(KeyExists("Test.Lib.Both.1"));
    EXPECT_TRUE(KeyExists("CLSID\\" + Braced(kNoProgId)));  // never listed, never cleaned
    EXPECT_TRUE(KeyExists("Test.Lib.Block.1"));

    // An empty ProgID names no key: the rest of the registry stays.
    CleanComponent(kNoProgId, "");
    EXPECT_FALSE(KeyExists("CLSID\\" + Braced(kNoProgId)));
    EXPECT_TRUE(KeyExists("Test.Lib.Block.1"));
    EXPECT_TRUE(KeyExists("CLSID\\" + Braced(kDatatype)));
}

TEST_F(RegistryCleanerTest, KeyTreesGoDepthFirst) {
    SetDefault("Test.Tree\\a\\b\\c", "deep");
    SetDefault("Test.Tree\\a\\d", "side");
    SetDefault("Test.Tree\\e", "other");
    EXPECT_EQ(DeleteKeyTree(HKEY_CLASSES_ROOT, "Test.Tree"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists("Test.Tree"));
    EXPECT_EQ(DeleteKeyTree(HKEY_CLASSES_ROOT, "Test.Tree"), ERROR_FILE_NOT_FOUND);
}

using apptest::AnswerMessageBox;

TEST_F(RegistryCleanerTest, TheWindowLoadsCleansOneAndAll) {
    CCleanerWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.CleanButton()->isEnabled());
    EXPECT_FALSE(window.CleanAllButton()->isEnabled());
    EXPECT_LT(window.windowOpacity(), 1.0);
    EXPECT_FALSE(window.mask().isEmpty());

    QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
    EXPECT_EQ(window.Count()->text(), "4");
    EXPECT_TRUE(window.CleanAllButton()->isEnabled());
    EXPECT_FALSE(window.CleanButton()->isEnabled());  // until an item is chosen

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(window.grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/registry_cleaner.png")));

    // The second entry, "Test.Lib.Both.1": chosen, then cleaned; both its entries go.
    window.Items()->setCurrentIndex(1);
    emit window.Items()->activated(1);
    ASSERT_TRUE(window.CleanButton()->isEnabled());
    window.Items()->setEditText(QStringLiteral("Test.Lib.Block.1"));  // typed text is no key
    QTest::mouseClick(window.CleanButton(), Qt::LeftButton);
    EXPECT_EQ(window.Count()->text(), "2");
    EXPECT_TRUE(KeyExists("Test.Lib.Block.1"));

    QTest::mouseClick(window.CleanAllButton(), Qt::LeftButton);
    EXPECT_EQ(window.Items()->count(), 0);
    EXPECT_EQ(window.Count()->text(), "2");  // until the next load
    EXPECT_FALSE(window.CleanAllButton()->isEnabled());
    EXPECT_FALSE(KeyExists("Test.Lib.Block.1"));
    EXPECT_FALSE(KeyExists("CLSID\\" + Braced(kDatatype)));

    AnswerMessageBox(QStringLiteral("Items not found!"));
    QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
    EXPECT_EQ(window.Count()->text(), "0");  // "Items not found!" was answered
}

TEST_F(RegistryCleanerTest, DraggingMovesTheWindowOnRelease) {
    CCleanerWindow window;
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    const QPoint grab(230, 380);  // inside the body, below the controls
    QTest::mousePress(&window, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&window, grab + QPoint(40, 30));
    EXPECT_EQ(window.pos(), start);  // only the outline follows
    QTest::mouseRelease(&window, Qt::LeftButton, {}, grab + QPoint(40, 30));
    EXPECT_EQ(window.pos(), start + QPoint(40, 30));
}

TEST_F(RegistryCleanerTest, TheSystemMenuOpensTheAboutBox) {
    CCleanerWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.windowIcon().isNull());
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const tooltest::CSeenBox seen =
        tooltest::ChooseFromSystemMenu(&window, QPoint(230, 380), "&About ZtrRegClean...",
                                       ZTR_SCREENSHOT_DIR "/registry_cleaner_about");
    EXPECT_EQ(seen.menuItems, QStringList{"&About ZtrRegClean..."});
    EXPECT_EQ(seen.title, "About Zontara Registry Cleaner");
    EXPECT_EQ(seen.texts, QStringList{"Zontara Registry Cleaner Version 1.0"});
    EXPECT_TRUE(seen.hasPicture);
    EXPECT_TRUE(window.isVisible());  // the box closed, the cleaner stays
}

}  // namespace
