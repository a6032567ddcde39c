// What the manager tests share: a Qt event loop on the test's thread (the GUI thread), the editor
// side of a block (block view, patch view with a view window that records its notices, block
// dialog), the application side (message bar, host), and a fixture that starts the engine with
// the manager probe installed and connects one probe block to the manager.
#pragma once

#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <QtCore/QThread>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/qt/message_event.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/manager.h"
#include "zontara/core/manager_host.h"
#include "zontara/core/message_sink.h"
#include "zontara/manager.h"

class CBlockInstance;
class CBlockType;

namespace mgrtest {

// Runs the test thread's events until done() holds (or a long while has passed: false).
bool PumpUntil(const std::function<bool()>& done);
// Runs the events already queued.
void Pump();

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool onGuiThread;
    bool operator==(const Notice&) const = default;
};
void PrintTo(const Notice& notice, std::ostream* os);

// The window of a patch's view: records every notice it receives.
class ViewWindow : public ztr::MessageTarget {
public:
    std::vector<Notice> Notices() const;
    std::size_t Count() const;
    void Clear();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    mutable std::mutex m_mutex;
    std::vector<Notice> m_notices;
};

class FakeBlockDialog : public CEngineBlockDialog {
public:
    BOOL IsOpen() const override { return open; }
    void UpdateParam(int) override {}
    void EnableParam(int nParamID, BOOL bEnable) override;
    void EnableApply(BOOL bEnable) override;
    std::vector<std::string> Calls() const;

    bool open = true;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

using FakePatchView = enginefakes::PatchView;

// A block view that records what the manager asks of it, with the thread it asked on: each call
// is followed by " off-GUI" when it came from another thread than the test's.
class FakeBlockView : public enginefakes::BlockView {
public:
    explicit FakeBlockView(CEnginePatchView* patchView) : BlockView(patchView, nullptr, "probe") {}

protected:
    void Record(std::string call) override;
};

// The message bar and the application's side of the block requests: the shared fakes.
using MessageBar = enginefakes::MessageLog;
using RecordingHost = enginefakes::RecordingHost;

// The engine started with the probe library installed and one probe block connected to the
// manager, as the patch connects the blocks it adds.
class ManagerWithProbe : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Hands the command to the probe (see probe_ids.h) on the calling thread; the probe answers
    // the manager's HRESULT.
    HRESULT Command(const std::string& command);
    DWORD_PTR Cookie() const { return reinterpret_cast<DWORD_PTR>(&m_blockView); }
    // The manager's block interface, as a block receives it.
    IZontaraManager* ManagerItf();

    CManager m_manager;
    MessageBar m_bar;
    RecordingHost m_host;
    ViewWindow m_window;
    FakePatchView m_patchView;
    FakeBlockDialog m_dialog;
    FakeBlockView m_blockView{&m_patchView};
    CBlockType* m_pType = nullptr;
    CBlockInstance* m_pInstance = nullptr;
    IZontaraManager* m_pItf = nullptr;
};

}  // namespace mgrtest
