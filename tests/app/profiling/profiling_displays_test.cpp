#include <unistd.h>

#include <QtWidgets/QPlainTextEdit>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "patch_view_fixture.h"
#include "sample_ids.h"
#include "zontara/app/dialogs/profiling_displays.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/engine_clock.h"
#include "zontara/core/patch_data.h"

namespace {

class ProfilingDisplays : public apptest::PatchViewTest {
protected:
    // Two counters run with profiling on for a moment, then released.
    void RunPatch() {
        InitPerformanceCounter();
        first = Insert(view, CLSID_SampleCounter, POINT{100, 100});
        second = Insert(view, CLSID_SampleCounter, POINT{100, 200});
        CPatchData* pData = view.GetPatchData();
        ASSERT_TRUE(pData->Initialize(1)) << TakeMessages();
        ASSERT_TRUE(pData->Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pData->Stop();
        ASSERT_TRUE(pData->Release());
        ASSERT_TRUE(pData->HasProfilingInfo());
    }

    std::filesystem::path Folder() const {
        return std::filesystem::path(::testing::TempDir()) /
               ("profiling_" + std::to_string(::getpid()));
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    CPatchView view;
    CBlockView* first = nullptr;
    CBlockView* second = nullptr;
};

class QuietDialog : public CPatchProfilingDlg {
public:
    using CPatchProfilingDlg::CPatchProfilingDlg;
    void ShowError(const std::string& strText) override { errors.push_back(strText); }
    std::vector<std::string> errors;
};

TEST_F(ProfilingDisplays, TheReadableReportHasItsHeaderAndABlockSectionPerBlock) {
    RunPatch();
    QuietDialog dialog(&view, "patch.ztr", "/somewhere/patch.ztr", FALSE);
    const std::vector<std::string> lines = Lines(dialog.GetReport());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Patch name:\t patch.ztr");
    EXPECT_EQ(lines[1], "Persists as:\t /somewhere/patch.ztr");
    EXPECT_EQ(lines[2].rfind("Locked on:\t ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Unlocked on:\t ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Time elapsed:\t 0 day(s), 00 hour(s), 00 min(s), ", 0), 0u)
        << lines[4];
    const std::string text = dialog.GetReport();
    std::size_t nSections = 0;
    for (std::size_t at = 0;
         (at = text.find(std::string(66, '-') + "\r\n", at)) != std::string::npos; ++at) {
        ++nSections;
    }
    EXPECT_EQ(nSections, 2u);
    EXPECT_NE(text.find("Block label:\t " + first->GetBlockInstance()->GetLabel() + "\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Block execution time (microsecs):\r\n  "), std::string::npos);
    // Each counter runs on its own thread.
    EXPECT_NE(text.find("Thread execution time (microsecs):\r\n  "), std::string::npos);
    // The dialog shows the report as built.
    auto* pEdit = dialog.findChild<QPlainTextEdit*>();
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->toPlainText().toStdString().size(), text.size() - lines.size());
}

TEST_F(ProfilingDisplays, TheTabularReportHasFiveFiguresAndAShareOnEachBlockLine) {
    RunPatch();
    QuietDialog dialog(&view, "patch.ztr", "/somewhere/patch.ztr", TRUE);
    const std::vector<std::string> lines = Lines(dialog.GetReport());
    ASSERT_GE(lines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i][0], '#');
    }
    int nBlocks = 0;
    for (std::size_t i = 5; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("#Block label:\t ", 0) != 0) {
            continue;
        }
        ++nBlocks;
        const std::string& figures = lines[i + 1];
        // mean, standard deviation, minimum, maximum, samples, then the share.
        EXPECT_EQ(std::count(figures.begin(), figures.end(), '\t'), 5) << figures;
    }
    EXPECT_EQ(nBlocks, 2);
}

TEST_F(ProfilingDisplays, AutomaticExportsTakeTheNextFreeName) {
    RunPatch();
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const std::string strPath = (Folder() / "patch.ztr").string();
    QuietDialog dialog(&view, "patch.ztr", strPath, FALSE);
    ASSERT_TRUE(dialog.AutoExport());
    ASSERT_TRUE(dialog.AutoExport());
    EXPECT_TRUE(std::filesystem::exists(Folder() / "patch.log"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "patch01.log"));
    std::ifstream file(Folder() / "patch01.log", std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), dialog.GetReport());
    // All hundred names taken: nothing is written.
    for (int i = 2; i <= 99; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "patch%02d.log", i);
        std::ofstream(Folder() / name).put('x');
    }
    EXPECT_FALSE(dialog.AutoExport());
    EXPECT_TRUE(dialog.errors.empty());
    std::filesystem::remove_all(Folder());
}

TEST_F(ProfilingDisplays, TheBlockPaneSaysWhatItHas) {
    first = Insert(view, CLSID_SampleCounter, POINT{100, 100});
    CBlockProfilingPane pane;
    pane.Fill(*first->GetBlockInstance(), true);
    EXPECT_EQ(pane.GetEdit()->toPlainText(), "Profiling...");
    pane.Fill(*first->GetBlockInstance(), false);
    EXPECT_EQ(pane.GetEdit()->toPlainText(), "No profiling info available.");
    QuietDialog dialog(&view, "noext", "/x/noext", FALSE);
    EXPECT_EQ(dialog.ProposedFileName(), ".log");
}

TEST_F(ProfilingDisplays, TheBlockPaneOfARunBlockShowsItsFiguresAndThread) {
    RunPatch();
    const std::string text = CBlockProfilingPane::Text(*first->GetBlockInstance(), false);
    EXPECT_EQ(text.rfind("Block execution time (microsecs):\r\n  ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nSamples: "), std::string::npos);
    EXPECT_NE(text.find("\r\nThread execution time (microsecs):\r\n  "), std::string::npos);
}

}  // namespace
