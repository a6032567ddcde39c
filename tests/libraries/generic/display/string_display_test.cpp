// The string display on an off-screen application whose GUI thread is the test's thread, so that
// the block's window operations run as they are called.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextEdit>
#include <QWidget>
#include <cstring>

#include "generic_clsids.h"
#include "generic_host.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;

enum { kMaxLines = 0, kTextAlign = 1, kClearText = 4 };

QTextEdit* TextControl() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "ZtrStringDisplay") {
            if (auto* edit = top->findChild<QTextEdit*>("StringDisplayText"))
                return edit;
        }
    }
    return nullptr;
}

std::string Shown() {
    QApplication::processEvents();
    QTextEdit* edit = TextControl();
    return edit != nullptr ? edit->toPlainText().toStdString() : "<no window>";
}

class StringDisplay : public ::testing::Test {
protected:
    void Run() {
        host.Connect();
        in = host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
    }
    void Show(const std::string& text) {
        gentest::SetStringValue(in, text);
        ASSERT_EQ(host.Execute(), S_OK);
    }
    void TearDown() override {
        host.Done();
        QApplication::processEvents();
        EXPECT_EQ(TextControl(), nullptr);
    }

    GenericHost host{CLSID_GenericDisplay};
    IZontaraDatatype* in = nullptr;
};

TEST_F(StringDisplay, KeepsTheLastLinesUpToTheLimit) {
    host.SetInt(kMaxLines, 3);
    Run();
    EXPECT_EQ(Shown(), "");
    for (const char* text : {"one", "two", "three", "four", "five"})
        Show(text);
    EXPECT_EQ(Shown(), "three\nfour\nfive");
}

// Strings travel as bytes of the Windows ANSI code page; the window shows what they stand for.
TEST_F(StringDisplay, ShowsTheCodePageCharactersOfTheBytes) {
    Run();
    Show("5 \x80 \xBD \x96 \xFC");
    QApplication::processEvents();
    ASSERT_NE(TextControl(), nullptr);
    EXPECT_EQ(TextControl()->toPlainText(), QStringLiteral("5 \u20AC \u00BD \u2013 \u00FC"));
}

TEST_F(StringDisplay, LoweringTheLimitDropsTheOldestLines) {
    Run();
    for (int i = 1; i <= 50; ++i)
        Show("line " + std::to_string(i));
    host.SetInt(kMaxLines, 10);
    const std::string shown = Shown();
    EXPECT_EQ(shown.substr(0, 7), "line 41");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 9);
}

TEST_F(StringDisplay, ClearTextEmptiesTheWindowOnlyWhenThereIsOne) {
    EXPECT_EQ(host.Command(kClearText), S_OK);  // before the patch runs: nothing to clear
    Run();
    Show("a");
    Show("b");
    ASSERT_EQ(host.Command(kClearText), S_OK);
    EXPECT_EQ(Shown(), "");
    Show("c");
    EXPECT_EQ(Shown(), "c");
}

TEST_F(StringDisplay, ClosingTheWindowDeactivatesTheBlock) {
    Run();
    QTextEdit* edit = TextControl();
    ASSERT_NE(edit, nullptr);
    host.manager.ClearCalls();
    edit->window()->close();
    QApplication::processEvents();
    const auto calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBlockActivation 0"), calls.end());
    EXPECT_FALSE(edit->window()->isVisible());
    ASSERT_EQ(host.block()->OnActivationChange(TRUE), S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(edit->window()->isVisible());
}

TEST_F(StringDisplay, PrivateDataKeepsFontColourAndPlace) {
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 224u);
    Bytes data(size, 0xAB);
    ASSERT_EQ(host.block()->SavePrivateData(data.data()), S_OK);
    EXPECT_EQ(ztr::le::LoadU32(data.data()), 60u);       // cbSize
    EXPECT_EQ(ztr::le::LoadI32(data.data() + 12), 170);  // 8.5 points in twips
    EXPECT_STREQ(reinterpret_cast<const char*>(data.data() + 26), "Tahoma");
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 60), 0xFFFFFFu);  // the window colour
    EXPECT_EQ(Bytes(data.begin() + 64, data.begin() + 128), Bytes(64, 0));

    // A patch saved with another font and colour shows them when run again.
    std::memcpy(data.data() + 26, "DejaVu Sans Mono\0", 17);
    ztr::le::StoreU32(data.data() + 60, 0x332211);
    std::memset(data.data() + 64, 0x5A, 64);  // reserved: ignored
    ASSERT_EQ(host.block()->LoadPrivateData(size, data.data()), S_OK);
    Bytes again(size, 0);
    ASSERT_EQ(host.block()->SavePrivateData(again.data()), S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(again.data() + 26), "DejaVu Sans Mono");
    EXPECT_EQ(Bytes(again.begin() + 64, again.begin() + 128), Bytes(64, 0));
    Run();
    QTextEdit* edit = TextControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(edit->document()->defaultFont().family(), "DejaVu Sans Mono");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());
    return RUN_ALL_TESTS();
}
