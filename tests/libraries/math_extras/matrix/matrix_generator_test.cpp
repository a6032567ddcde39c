// The matrix Generator blocks: the matrix typed into the editor of their custom dialog comes out
// only once Enter publishes it, every polling period (Generator) or at every datum on "Sync-in"
// (GeneratorSync); a new size or kind starts the entries again from 0 and redraws the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "gui_test_support.h"
#include "math_clsids.h"
#include "math_host.h"
#include "platform/qt/message_event.h"
#include "platform/window_message.h"

namespace {

using mathtest::Int;
using mathtest::MathHost;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());
// Registered after the libraries: it ends before them.
const ::testing::Environment* const kGui =
    ::testing::AddGlobalTestEnvironment(new mathtest::GuiEnvironment);

enum { kNumRows, kNumColumns, kType, kPeriod };

using MatrixGeneratorTest = ::testing::Test;

struct Variant {
    const CLSID* clsid;
    bool timed;
};

TEST_F(MatrixGeneratorTest, BothVariantsDeclareTheirPinsAndParameters) {
    for (const Variant& v : {Variant{&CLSID_MathMatrixGenerator, true},
                             Variant{&CLSID_MathMatrixGeneratorSync, false}}) {
        MathHost host(*v.clsid);
        ZTR_BLOCK_INFO* info = host.Info();
        EXPECT_EQ(info->dwGuiFlags, static_cast<DWORD>(ZTRGF_ABOUT_DIALOG | ZTRGF_CUSTOM_DIALOG));
        EXPECT_EQ(info->iNumParams, v.timed ? 4 : 3);
        EXPECT_EQ(info->iNumInputs, v.timed ? 0 : 1);
        if (!v.timed) {
            EXPECT_STREQ(info->pInput[0].pchName, "Sync-in");
        }
        EXPECT_STREQ(info->pOutput[0].pchName, "OutputMatrix");
        EXPECT_EQ(info->pParam[kNumColumns].dMax, 545.0);
        EXPECT_EQ(host.GetInt(kNumRows), 1);
        EXPECT_EQ(host.GetInt(kType), 0);
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(host.block()->GetParam(kPeriod, &value), v.timed ? S_OK : E_FAIL);
        EXPECT_EQ(host.block()->GetParam(9, &value), E_FAIL);
    }
}

// The editor page of a block, as the block dialog shows it.
class Editor {
public:
    explicit Editor(MathHost& host) : m_host(host) {
        HWND window = nullptr;
        EXPECT_EQ(host.block()->OpenCustomDlg(&window), S_OK);
        page = qobject_cast<QDialog*>(ztr::FromHwnd(window));
        if (page == nullptr)
            return;
        page->show();
        QApplication::setActiveWindow(page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(page));
        list = page->findChild<QTableWidget*>();
    }
    ~Editor() { EXPECT_EQ(m_host.block()->CloseCustomDlg(), S_OK); }

    QString Cell(int row, int column) {
        QTableWidgetItem* item = list->item(row, column + 1);
        return item == nullptr ? QString() : item->text();
    }
    // Double-clicks the cell and types the text over its own.
    void Type(int row, int column, const char* text) {
        QLineEdit* edit = mathtest::DoubleClickCell(list, row, column + 1);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        // Leaving the cell stores the entry without publishing it.
        edit->clearFocus();
        QApplication::processEvents();
    }
    void PressEnter() { QTest::keyClick(list, Qt::Key_Return); }

    QDialog* page = nullptr;
    QTableWidget* list = nullptr;

private:
    MathHost& m_host;
};

struct Step {
    const char* what;
    std::vector<std::pair<std::pair<int, int>, const char*>> typed;
    bool enter;
    std::vector<double> expected;
};

TEST_F(MatrixGeneratorTest, TypedEntriesComeOutOnlyOnceEnterPublishesThem) {
    MathHost host(CLSID_MathMatrixGenerator);
    host.Connect();
    host.SetInt(kNumRows, 2);
    host.SetInt(kNumColumns, 3);
    host.SetInt(kType, 1);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{100});
    Editor editor(host);
    ASSERT_NE(editor.list, nullptr);
    EXPECT_EQ(editor.list->columnCount(), 4);
    EXPECT_EQ(editor.Cell(1, 2), "0");

    const Step steps[] = {
        {"nothing typed yet", {}, false, {0, 0, 0, 0, 0, 0}},
        {"typed, not published", {{{0, 0}, "5"}, {{1, 2}, "-7"}}, false, {0, 0, 0, 0, 0, 0}},
        {"Enter publishes both", {}, true, {5, 0, 0, 0, 0, -7}},
        {"a refused text changes nothing", {{{0, 1}, "12abc"}}, true, {5, 0, 0, 0, 0, -7}},
        {"typed again, still the old output", {{{0, 1}, "3"}}, false, {5, 0, 0, 0, 0, -7}},
        {"published again", {}, true, {5, 3, 0, 0, 0, -7}},
    };
    for (const Step& step : steps) {
        for (const auto& [cell, text] : step.typed)
            editor.Type(cell.first, cell.second, text);
        if (step.enter)
            editor.PressEnter();
        ASSERT_EQ(host.Execute(), S_OK) << step.what;
        EXPECT_EQ(host.Output(), Int(2, 3, step.expected)) << step.what;
    }
    // One change notice per stored entry.
    const std::vector<std::string> calls = host.manager.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "NotifyCustomDlgChange"), 3) << calls.size();
    EXPECT_EQ(host.scheduler.Published(0).size(), std::size(steps));

    // The period follows at run time; the output keeps going.
    ASSERT_EQ(host.SetInt(kPeriod, 40), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{100, 40}));
    EXPECT_EQ(host.GetInt(kPeriod), 40);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Int(2, 3, {5, 3, 0, 0, 0, -7}));
}

// The block dialog's Apply button sends the page the OK command, as Enter does.
TEST_F(MatrixGeneratorTest, TheHostsOkCommandPublishesAndItsCancelCommandDoesNot) {
    constexpr UINT kCommand = 0x0111;
    MathHost host(CLSID_MathMatrixGenerator);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    Editor editor(host);
    ASSERT_NE(editor.page, nullptr);
    editor.Type(0, 0, "-1.5");
    SendMessage(ztr::ToHwnd(editor.page), kCommand, 2, 0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 1, {0}));
    SendMessage(ztr::ToHwnd(editor.page), kCommand, 1, 0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 1, {-1.5}));
    EXPECT_TRUE(editor.page->isVisible());
}

TEST_F(MatrixGeneratorTest, ANewSizeOrKindClearsTheEntriesAndRedrawsTheEditor) {
    MathHost host(CLSID_MathMatrixGenerator);
    host.Connect();
    host.SetInt(kNumColumns, 2);
    Editor editor(host);
    ASSERT_NE(editor.list, nullptr);
    editor.Type(0, 1, "2.5");
    editor.PressEnter();
    EXPECT_EQ(editor.Cell(0, 1), "2.5");

    host.SetInt(kNumColumns, 3);
    QApplication::processEvents();
    EXPECT_EQ(editor.list->columnCount(), 4);
    EXPECT_EQ(editor.Cell(0, 1), "0.000000");
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 3, {0, 0, 0}));

    host.SetInt(kType, 1);
    QApplication::processEvents();
    EXPECT_EQ(editor.Cell(0, 2), "0");
}

TEST_F(MatrixGeneratorTest, TheSyncVariantOutputsAtEveryDatumWhateverItsType) {
    MathHost host(CLSID_MathMatrixGeneratorSync);
    host.Connect();
    host.SetInt(kNumRows, 2);
    host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(false));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_TRUE(host.scheduler.PollingTimes().empty());
    Editor editor(host);
    ASSERT_NE(editor.list, nullptr);
    const std::vector<std::pair<const char*, double>> data = {
        {"1", 1.0}, {"-0.5", -0.5}, {"1e2", 100}};
    for (const auto& [text, value] : data) {
        editor.Type(1, 0, text);
        editor.PressEnter();
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), Real(2, 1, {0, value})) << text;
    }
    EXPECT_EQ(host.scheduler.Published(0).size(), data.size());
}

// Enter on the GUI thread and the passes on the scheduler's meet at the published matrix: every
// output is one published matrix, never part of one and part of the next.
TEST_F(MatrixGeneratorTest, APassNeverSeesHalfAPublishedMatrix) {
    constexpr int kColumns = 4;
    MathHost host(CLSID_MathMatrixGenerator);
    host.Connect();
    host.SetInt(kNumColumns, kColumns);
    host.SetInt(kType, 1);
    ASSERT_EQ(host.Init(), S_OK);
    Editor editor(host);
    ASSERT_NE(editor.list, nullptr);
    std::atomic<bool> typing{true};
    std::atomic<int> passes{0};
    std::vector<mathtest::Matrix> torn;
    std::thread scheduler([&] {
        while (typing.load()) {
            if (host.Execute() != S_OK)
                break;
            const mathtest::Matrix out = host.Output();
            const auto& e = out.entries;
            if (e.size() != kColumns || std::count(e.begin(), e.end(), e.front()) != kColumns)
                torn.push_back(out);
            ++passes;
        }
    });
    for (int value = 1; value <= 6; ++value) {
        const std::string text = std::to_string(value);
        for (int column = 0; column < kColumns; ++column)
            editor.Type(0, column, text.c_str());
        editor.PressEnter();
    }
    typing = false;
    scheduler.join();
    EXPECT_TRUE(torn.empty()) << torn.size() << " torn outputs, the first "
                              << testing::PrintToString(torn.front());
    EXPECT_GT(passes.load(), 0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Int(1, kColumns, {6, 6, 6, 6}));
}

TEST_F(MatrixGeneratorTest, TheDialogOpensOnceAndClosesOnce) {
    MathHost host(CLSID_MathMatrixGenerator);
    host.Connect();
    HWND first = nullptr;
    HWND second = reinterpret_cast<HWND>(1);
    ASSERT_EQ(host.block()->OpenCustomDlg(&first), S_OK);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(host.block()->OpenCustomDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(host.block()->CloseCustomDlg(), S_OK);
    EXPECT_EQ(host.block()->CloseCustomDlg(), E_FAIL);
}

TEST_F(MatrixGeneratorTest, RefusesASizeWithoutEntries) {
    MathHost host(CLSID_MathMatrixGenerator);
    host.Connect();
    host.SetInt(kNumRows, 0);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Invalid Dimensions\n"});
}

}  // namespace
