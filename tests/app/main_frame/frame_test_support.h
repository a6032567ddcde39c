// Helpers shared by the frame tests: an application stand-in that records what the frame asks of
// it, and a fixture that starts every test from an empty Settings section.
#pragma once

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_host.h"

namespace frame_test {

class FakeHost : public IMainFrameHost {
public:
    bool bEmbedding = false;
    bool bHidden = false;
    bool bTrayIconVisible = false;
    std::map<EToolWindow, bool> pinned;
    // Paths that "open"; any other fails.
    std::vector<std::string> openablePaths;

    int nSetClosing = 0;
    int nSaveOpenDocuments = 0;
    int nCloseActiveDocument = 0;
    std::vector<std::string> openedPaths;
    std::vector<HRESULT> completions;
    std::vector<EToolWindow> opened;
    std::vector<EToolWindow> closing;

    bool IsEmbedding() const override { return bEmbedding; }
    bool IsHidden() const override { return bHidden || bEmbedding; }
    bool IsTrayIconVisible() const override { return bTrayIconVisible; }
    void SetClosing() override { ++nSetClosing; }
    void SaveOpenDocuments() override { ++nSaveOpenDocuments; }
    bool OpenDocumentFile(const char* pszPath) override {
        openedPaths.emplace_back(pszPath);
        for (const std::string& path : openablePaths) {
            if (path == pszPath) {
                return true;
            }
        }
        return false;
    }
    void CloseActiveDocument() override { ++nCloseActiveDocument; }
    CZontaraView* GetActiveView() const override { return nullptr; }
    bool IsToolWindowAvailable(EToolWindow) const override { return true; }
    void CompleteRemoteRequest(HRESULT hr) override { completions.push_back(hr); }
    QWidget* CreateToolWindow(EToolWindow, QWidget* pParent) override {
        return new QDialog(pParent);
    }
    bool IsToolWindowPinned(EToolWindow window) const override {
        auto it = pinned.find(window);
        return it != pinned.end() && it->second;
    }
    void OnToolWindowOpened(EToolWindow window, QWidget*) override { opened.push_back(window); }
    void OnToolWindowClosing(EToolWindow window, QWidget*) override { closing.push_back(window); }
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        savedDirectory = std::filesystem::current_path();
        for (const char* section : {"Settings", "MessageBar", "BlocksTreeDlgBar"}) {
            ztr::WriteProfileString(section, nullptr, nullptr);
        }
    }
    void TearDown() override { std::filesystem::current_path(savedDirectory); }

    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>(host);
        EXPECT_TRUE(frame->Create());
        return frame;
    }

    FakeHost host;
    std::filesystem::path savedDirectory;
};

}  // namespace frame_test
