// The Remap block with its editor on this (the GUI) thread: remap files written and read back (a
// pipe or a folder refused at once), the drawing area driven by the mouse (a pin dragged, a
// free-hand curve drawn, an axis range edited), the editor's file list, and the block evaluating
// the applied drawing in a pass.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "remap_block.h"
#include "remap_dialog.h"
#include "remap_file.h"
#include "scalar_host.h"
#include "set_extension_dlg.h"

namespace {

using mathtest::BlockUnderTest;
using ztr::mathlib::ReadRemapFile;
using ztr::mathlib::RemapDrawing;
using ztr::mathlib::RemapPoint;

class RemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    std::string PathOf(const char* name) const { return m_folder.filePath(name).toStdString(); }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    QTemporaryDir m_folder;
    QString m_previous;
};

// Rows of the 14 pins that lie on y = 0.7 x with the default ranges (0 .. 100 on both axes).
void PinsOnALine(CRemapDlg& editor) {
    const auto& pins = editor.Area()->Function()->Pins();
    for (int i = 0; i < static_cast<int>(pins.size()); ++i)
        pins[static_cast<std::size_t>(i)]->SetPoint(20 * (i + 1), 245 - 12 * (i + 1));
}

TEST_F(RemapTest, RemapFilesAreCrLfTextAndReadBackAsWritten) {
    RemapDrawing pins;
    for (int i = 0; i < 14; ++i)
        pins.points.push_back({25 + 19 * i, 10 + i});
    ASSERT_TRUE(ztr::mathlib::WriteRemapFile(PathOf("pins.ztrRmp"), pins));
    const std::string text = Contents(PathOf("pins.ztrRmp"));
    EXPECT_EQ(text.substr(0, 15), "0\r\n25 10\r\n44 11");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 15);
    auto read = ReadRemapFile(PathOf("pins.ztrRmp"), 14);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->freeDrawing);
    EXPECT_EQ(read->points, pins.points);

    RemapDrawing empty{true, {}};
    ASSERT_TRUE(ztr::mathlib::WriteRemapFile(PathOf("empty.ztrRmp"), empty));
    EXPECT_EQ(Contents(PathOf("empty.ztrRmp")), "1\r\n");
    read = ReadRemapFile(PathOf("empty.ztrRmp"), 14);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->freeDrawing);
    EXPECT_TRUE(read->points.empty());

    // Any white space between numbers; reading stops at the first pair that is not two integers.
    Write(PathOf("loose.ztrRmp"), "1\n3\t4   5\n6\r\n7 x 9 10\r\n");
    read = ReadRemapFile(PathOf("loose.ztrRmp"), 14);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->points, (std::vector<RemapPoint>{{3, 4}, {5, 6}}));

    // Coordinates beyond the bound end the reading as a pair that is not two integers does:
    // pixel arithmetic on them would overflow.
    Write(PathOf("far.ztrRmp"), "0\n1 2\n-32767 32767\n2147483647 -2147483648\n5 6\n");
    read = ReadRemapFile(PathOf("far.ztrRmp"), 14);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->points, (std::vector<RemapPoint>{{1, 2}, {-32767, 32767}}));
    Write(PathOf("beyond.ztrRmp"), "1\n3 4\n32768 0\n");
    read = ReadRemapFile(PathOf("beyond.ztrRmp"), 14);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->points, (std::vector<RemapPoint>{{3, 4}}));

    // A file that cannot be opened is not made.
    EXPECT_FALSE(ReadRemapFile(PathOf("missing.ztrRmp"), 14));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("missing.ztrRmp"))));
}

TEST_F(RemapTest, DraggingAPinMovesOnlyItsRowAndTheCurveFollows) {
    CRemapDlg editor;
    editor.show();
    CRemapInnerDlg* area = editor.Area();
    ztr::mathlib::CPnt* pin = area->Function()->Pins()[4];
    ASSERT_EQ(pin->GetPoint(), QPoint(100, 160));
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(101, 161));
    QTest::mouseMove(area, QPoint(131, 60));
    // Rows outside 5 .. 250 are ignored.
    QTest::mouseMove(area, QPoint(131, 300));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(131, 300));
    EXPECT_EQ(pin->GetPoint(), QPoint(100, 60));
    EXPECT_EQ(pin->Rect().left, 97);
    EXPECT_EQ(pin->Rect().right, 103);
    EXPECT_EQ(pin->Rect().top, 57);
    EXPECT_EQ(pin->Rect().bottom, 63);
    // The pointer's position in value units: column 131 of 280, row 60 of 240 from 245.
    EXPECT_EQ(editor.PositionText(0), "46.7857");
    EXPECT_EQ(editor.PositionText(1), "77.0833");
    // A press beside every pin drags nothing.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(110, 160));
    QTest::mouseMove(area, QPoint(110, 20));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(110, 20));
    EXPECT_EQ(area->Function()->Pins()[5]->GetPoint(), QPoint(120, 160));

    // Applying maps the pins into the samples; the remap function passes near them.
    editor.OnApply();
    const auto samples = area->Samples()->Samples();
    ASSERT_EQ(samples.size(), 14u);
    EXPECT_NEAR(samples[4].x, 100.0 * 100 / 280, 1e-12);
    EXPECT_NEAR(samples[4].y, (245.0 - 60) * 100 / 240, 1e-12);
    EXPECT_NEAR(area->Evaluate(samples[4].x), samples[4].y, 25.0);
    EXPECT_GT(area->Evaluate(samples[4].x), area->Evaluate(samples[8].x) + 10.0);

    const QImage picture = editor.grab().toImage();
    picture.save(QCoreApplication::applicationDirPath() + "/remap_editor_pins.png");
    // The curve is drawn: ink between the pins, above the middle row near the dragged pin.
    const QPoint origin = area->mapTo(&editor, QPoint(0, 0));
    bool ink = false;
    for (int y = 60; y < 150 && !ink; ++y)
        ink = picture.pixelColor(origin + QPoint(95, y)).lightness() < 128;
    EXPECT_TRUE(ink);
}

TEST_F(RemapTest, FreeDrawingKeepsOnePointPerColumnInOrder) {
    CRemapDlg editor;
    editor.show();
    CRemapInnerDlg* area = editor.Area();
    EXPECT_FALSE(editor.ClearAllButton()->isEnabled());
    QTest::mouseClick(editor.FreeDrawingCheck(), Qt::LeftButton);
    ASSERT_TRUE(area->FreeDrawing());
    EXPECT_TRUE(editor.FreeDrawingCheck()->isChecked());
    EXPECT_TRUE(editor.ClearAllButton()->isEnabled());

    // A stroke right, then back over the same columns a little higher, then on to the right.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(40, 200));
    for (int x = 40; x <= 200; x += 4)
        QTest::mouseMove(area, QPoint(x, 200 - (x - 40) / 2));
    for (int x = 196; x >= 120; x -= 8)
        QTest::mouseMove(area, QPoint(x, 100));
    for (int x = 128; x <= 280; x += 4)
        QTest::mouseMove(area, QPoint(x, 60));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(280, 60));
    // Moves without the button add nothing.
    QTest::mouseMove(area, QPoint(290, 20));

    const auto& points = area->FreeCurve()->Points();
    ASSERT_FALSE(points.empty());
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1].x, points[i].x);
    const auto at = [&](int x) {
        return std::find_if(points.begin(), points.end(),
                            [x](const RemapPoint& p) { return p.x == x; });
    };
    ASSERT_NE(at(140), points.end());
    EXPECT_EQ(at(140)->y, 60);  // the last stroke over the column
    ASSERT_NE(at(60), points.end());
    EXPECT_EQ(at(60)->y, 190);
    EXPECT_EQ(points.back().x, 280);

    editor.OnApply();
    EXPECT_EQ(area->Samples()->Count(), static_cast<int>(points.size()));
    EXPECT_NEAR(area->Evaluate(50.0), (245.0 - 60) * 100 / 240, 3.0);

    const QImage picture = editor.grab().toImage();
    picture.save(QCoreApplication::applicationDirPath() + "/remap_editor_free.png");

    // Switching back to pins: 14 empty samples again, which cannot be fitted.
    QTest::mouseClick(editor.FreeDrawingCheck(), Qt::LeftButton);
    EXPECT_FALSE(area->FreeDrawing());
    EXPECT_FALSE(editor.ClearAllButton()->isEnabled());
    EXPECT_EQ(area->Samples()->Count(), 14);
    EXPECT_TRUE(std::isnan(area->Evaluate(50.0)));
    QTest::mouseClick(editor.FreeDrawingCheck(), Qt::LeftButton);
    QTest::mouseClick(editor.ClearAllButton(), Qt::LeftButton);
    EXPECT_TRUE(area->FreeCurve()->Points().empty());
}

TEST_F(RemapTest, DoubleClickingAnAxisEditsItsRange) {
    CRemapDlg editor;
    editor.show();
    CRemapInnerDlg* area = editor.Area();
    const auto answer = [](const char* minimum, const char* maximum, bool ok) {
        QTimer::singleShot(0, [=] {
            auto* dialog = dynamic_cast<CSetExtensionDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->MinEdit()->setText(minimum);
            dialog->MaxEdit()->setText(maximum);
            if (ok)
                dialog->accept();
            if (dialog->isVisible())
                dialog->reject();
        });
    };
    answer("-5", "5", true);
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(150, 250));
    EXPECT_EQ(area->Ranges().xMin, -5.0);
    EXPECT_EQ(area->Ranges().xMax, 5.0);
    EXPECT_EQ(editor.RangeText(0), "-5");
    EXPECT_EQ(editor.RangeText(1), "5");
    // Reversed is fine; a text that is not a number is refused, Cancel keeps the range.
    answer("200", "-0.5", true);
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_EQ(editor.RangeText(2), "200");
    EXPECT_EQ(editor.RangeText(3), "-0.5");
    answer("zero", "1", true);
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_EQ(area->Ranges().yMin, 200.0);
    EXPECT_EQ(area->Ranges().yMax, -0.5);
}

TEST_F(RemapTest, TheFileListLoadsAndAppliesTheChosenDrawing) {
    RemapDrawing pins;
    for (int i = 0; i < 14; ++i)
        pins.points.push_back({15 + 20 * i, 245 - 12 * (i + 1)});
    ASSERT_TRUE(ztr::mathlib::WriteRemapFile(PathOf("line.ztrRmp"), pins));
    RemapDrawing free{true, {{20, 100}, {21, 101}}};
    ASSERT_TRUE(ztr::mathlib::WriteRemapFile(PathOf("sketch.ztrRmp"), free));
    Write(PathOf("notes.txt"), "0\r\n");

    CRemapDlg editor;
    QStringList names;
    for (int i = 0; i < editor.FileList()->count(); ++i)
        names << editor.FileList()->itemText(i);
    names.sort();
    EXPECT_EQ(names, (QStringList{"line.ztrRmp", "sketch.ztrRmp"}));

    editor.FileList()->setCurrentIndex(editor.FileList()->findText("line.ztrRmp"));
    editor.OnSelchangeFiles();
    EXPECT_EQ(editor.Area()->Function()->Pins()[0]->GetPoint(), QPoint(15, 233));
    EXPECT_EQ(editor.Area()->Function()->Pins()[13]->GetPoint(), QPoint(275, 77));
    EXPECT_NEAR(editor.Area()->Samples()->Samples()[13].x, 275.0 * 100 / 280, 1e-12);

    editor.FileList()->setCurrentIndex(editor.FileList()->findText("sketch.ztrRmp"));
    editor.OnSelchangeFiles();
    EXPECT_TRUE(editor.Area()->FreeDrawing());
    EXPECT_TRUE(editor.FreeDrawingCheck()->isChecked());
    EXPECT_EQ(editor.Area()->FreeCurve()->Points(), free.points);
    // Two free-hand points are too few for the spline.
    EXPECT_TRUE(std::isnan(editor.Area()->Evaluate(10.0)));

    // Saving writes the free-hand curve and lists the new file.
    ASSERT_TRUE(editor.SaveTo(m_folder.filePath("again.ztrRmp")));
    editor.FillFileList();
    EXPECT_EQ(editor.FileList()->count(), 3);
    EXPECT_EQ(Contents(PathOf("again.ztrRmp")), "1\r\n20 100\r\n21 101\r\n");
}

// The editor with its file dialogs answered: the path a dialog would give, empty for Cancel.
class AnsweredRemapDlg : public CRemapDlg {
public:
    QString path;

protected:
    QString AskSavePath() override { return path; }
    QString AskOpenPath() override { return path; }
};

TEST_F(RemapTest, SaveAndLoadGoThroughTheFileDialogs) {
    AnsweredRemapDlg editor;
    PinsOnALine(editor);
    editor.path = m_folder.filePath("saved.ztrRmp");
    editor.OnSave();
    ASSERT_EQ(editor.FileList()->count(), 1);
    EXPECT_EQ(editor.FileList()->itemText(0), "saved.ztrRmp");

    AnsweredRemapDlg other;
    other.OnFreeDrawing();
    other.Area()->FreeCurve()->AddPoint(50, 50);
    // Cancelling the open dialog has already emptied the free-hand curve, and changes nothing else.
    other.path.clear();
    other.OnLoad();
    EXPECT_TRUE(other.Area()->FreeCurve()->Points().empty());
    EXPECT_TRUE(other.Area()->FreeDrawing());
    other.path = editor.path;
    other.OnLoad();
    EXPECT_FALSE(other.Area()->FreeDrawing());
    EXPECT_FALSE(other.ClearAllButton()->isEnabled());
    EXPECT_EQ(other.Area()->Function()->PinPoints(), editor.Area()->Function()->PinPoints());
    EXPECT_NEAR(other.Area()->Evaluate(50.0), 35.0, 1e-9);
}

// The editor reads on the GUI thread: a pipe or a folder picked in the open dialog is refused at
// once and the drawing stays. A reader that waited for a writer at the pipe would hold the thread
// for ever; a watch then opens the pipe's other end for a moment, so that the test fails instead.
TEST_F(RemapTest, LoadRefusesAPipeOrAFolderAtOnce) {
    const std::string pipe = PathOf("pipe.ztrRmp");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder.ztrRmp"));
    AnsweredRemapDlg editor;
    PinsOnALine(editor);
    const std::vector<RemapPoint> pins = editor.Area()->Function()->PinPoints();
    for (const std::string& path : {pipe, PathOf("folder.ztrRmp")}) {
        SCOPED_TRACE(path);
        std::promise<void> loaded;
        std::atomic<bool> unblocked{false};
        std::thread watch([&pipe, &unblocked, done = loaded.get_future()] {
            if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
                return;
            do {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    unblocked = true;
                    ::close(fd);
                }
            } while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
        });
        editor.path = QString::fromStdString(path);
        editor.OnLoad();
        loaded.set_value();
        watch.join();
        EXPECT_FALSE(unblocked) << "the editor waited for a writer at the pipe";
        EXPECT_FALSE(editor.Area()->FreeDrawing());
        EXPECT_EQ(editor.Area()->Function()->PinPoints(), pins);
    }
}

TEST_F(RemapTest, TheBlockRemapsThroughTheAppliedDrawing) {
    BlockUnderTest host(new CScalarRemap);
    auto* remap = static_cast<CScalarRemap*>(host.block);
    host.scheduler.runsCallbacks = true;
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pchInfo, "Rescale the input using a user-defined function");
    EXPECT_EQ(info->dwGuiFlags, 3u);
    EXPECT_EQ(info->dwExecutionFlags, 4u);
    DWORD size = 1;
    ASSERT_EQ(host.block->GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 0u);

    host.scheduler.SetReal(0, 10.0);
    ASSERT_EQ(host.Ready(), S_OK);
    CRemapDlg* editor = remap->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isMinimized());
    EXPECT_EQ(editor->pos(), QPoint(100, 100));
    // Nothing applied yet: no value.
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);

    PinsOnALine(*editor);
    editor->OnApply();
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.scheduler.Last().valid);
    EXPECT_TRUE(host.scheduler.Last().isReal);
    EXPECT_NEAR(host.scheduler.Last().real, 7.0, 1e-9);
    // No clipping beyond the drawing.
    host.scheduler.SetReal(0, 200.0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_NEAR(host.scheduler.Last().real, 140.0, 1e-6);

    host.scheduler.SetReal(0, 1.0, false);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(host.scheduler.Last().valid);
    EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
              (std::vector<std::string>{"Invalid Input Value\n"}));

    // Done keeps the editor's place; without an editor every pass warns and leaves the output.
    editor->move(150, 120);
    ASSERT_EQ(host.block->Done(), S_OK);
    EXPECT_EQ(remap->Editor(), nullptr);
    host.scheduler.ClearPublications();
    host.scheduler.SetReal(0, 10.0);
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_TRUE(host.scheduler.Publications().empty());
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              (std::vector<std::string>(2, "The Block dialog must be open\n")));

    // The custom dialog makes a new editor at the kept place and hands it out.
    HWND window = nullptr;
    ASSERT_EQ(host.block->OpenCustomDlg(&window), S_OK);
    ASSERT_NE(remap->Editor(), nullptr);
    EXPECT_EQ(window, ztr::ToHwnd(remap->Editor()));
    EXPECT_EQ(remap->Editor()->pos(), QPoint(150, 120));
    HWND again = nullptr;
    ASSERT_EQ(host.block->OpenCustomDlg(&again), S_OK);
    EXPECT_EQ(again, nullptr);
    ASSERT_EQ(host.block->CloseCustomDlg(), S_OK);
    EXPECT_EQ(remap->Editor(), nullptr);
}

TEST_F(RemapTest, AnIntegerInputGivesTheTruncatedInteger) {
    BlockUnderTest host(new CScalarRemap);
    auto* remap = static_cast<CScalarRemap*>(host.block);
    host.scheduler.runsCallbacks = true;
    host.scheduler.SetInt(0, 4);
    ASSERT_EQ(host.Ready(), S_OK);
    PinsOnALine(*remap->Editor());
    remap->Editor()->OnApply();
    struct Case {
        int input;
        int output;
    };
    for (const Case c : {Case{4, 2}, Case{-4, -2}, Case{11, 7}, Case{0, 0}}) {
        host.scheduler.SetInt(0, c.input);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_TRUE(host.scheduler.Last().valid);
        EXPECT_FALSE(host.scheduler.Last().isReal);
        EXPECT_EQ(host.scheduler.Last().integer, c.output) << c.input;
    }
    ASSERT_EQ(host.block->Done(), S_OK);
}

}  // namespace

// The application outlives every test and goes before the exit handlers, which the test library's
// pointing device needs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
