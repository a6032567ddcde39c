// A block of a plug-in library, connected to the manager, uses every operation of the manager
// interface: messages, icons, label, notices to the patch's view window, parameter enabling,
// activation and the requests that reach the application.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "manager_test_support.h"
#include "probe_ids.h"
#include "zontara/contract_ids.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/view_notices.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace mgrtest {
namespace {

// A block's level appears one higher in the host's table; a value outside 1..4 passes unchanged
// and meets the host's own checks.
struct LevelCase {
    int blockLevel;
    HRESULT result;
    const char* shown;
    bool selects;
    bool flashes;
};

TEST_F(ManagerWithProbe, ABlocksMessageLevelIsShownOneHigher) {
    const LevelCase cases[] = {
        {ZTRM_MESSAGE_LEVEL, S_OK, "(Message) text\n", false, false},
        {ZTRM_WARNING_LEVEL, S_OK, "(Warning) text\n", true, false},
        {ZTRM_ERROR_LEVEL, S_OK, "(Error)   text\n", true, true},
        {ZTRM_SEVERE_ERROR_LEVEL, S_OK, "(Severe)  text\n", true, true},
        {1 + 1024, S_OK, "text\n", false, false},  // continues a Message line
        {2 + 1024, S_OK, "text\n", true, false},   // continues a Warning line
        {5, S_OK, "(Severe)  text\n", true, true},
        {6, S_OK, "(!DEBUG!) text\n", true, true},
        {0, E_FAIL, "", false, false},  // the System level names no block
        {7, E_FAIL, "", false, false},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("block level " + std::to_string(c.blockLevel));
        m_manager.Message(0, "", 2);  // no block was the last to speak
        m_bar.Clear();
        EXPECT_EQ(Command("message " + std::to_string(c.blockLevel) + " text\n"), c.result);
        EXPECT_EQ(m_bar.Text(), c.shown);
        EXPECT_EQ(m_bar.Selections(),
                  c.selects ? std::vector<DWORD_PTR>{Cookie()} : std::vector<DWORD_PTR>{});
        EXPECT_EQ(m_bar.Flashes(), c.flashes ? 1 : 0);
    }
}

TEST_F(ManagerWithProbe, IconChangesGoToTheBlockViewOnTheCallingThread) {
    EXPECT_EQ(Command("icon 2"), S_OK);
    std::thread([&] { EXPECT_EQ(Command("icon 1"), S_OK); }).join();
    EXPECT_THAT(m_blockView.Calls(), ElementsAre("SetIcon(2)", "SetIcon(1) off-GUI"));
}

TEST_F(ManagerWithProbe, TheLabelIsCutToTheCallersBuffer) {
    // The catalog named the instance after its type.
    EXPECT_EQ(Command("label"), S_OK);
    ZTR_PARAM_VALUE label{};
    ASSERT_EQ(m_pInstance->GetBlock()->GetParam(kProbeLabel, &label), S_OK);
    EXPECT_EQ(std::string(label.value.pch), m_pInstance->GetLabel());
    EXPECT_EQ(m_pInstance->GetLabel().rfind("Probe_", 0), 0u) << m_pInstance->GetLabel();

    m_pInstance->SetLabel("NineChars");
    const std::pair<int, const char*> cases[] = {
        {10, "NineChars"}, {9, "NineChar"}, {5, "Nine"}, {1, ""}};
    for (const auto& [size, expected] : cases) {
        char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(ManagerItf()->GetLabel(Cookie(), buffer, size), S_OK);
        EXPECT_STREQ(buffer, expected) << "buffer of " << size;
    }
    char untouched = '#';
    EXPECT_EQ(ManagerItf()->GetLabel(Cookie(), &untouched, 0), E_FAIL);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ManagerWithProbe, NoticesArePostedToThePatchsViewWindow) {
    const WPARAM view = Cookie();
    std::thread([&] {
        EXPECT_EQ(Command("paint"), S_OK);
        EXPECT_EQ(Command("private"), S_OK);
        EXPECT_EQ(Command("value 7"), S_OK);
        EXPECT_EQ(Command("param 1"), S_OK);
        EXPECT_EQ(Command("info"), S_OK);
    }).join();
    ASSERT_TRUE(PumpUntil([&] { return m_window.Count() == 4; }));
    EXPECT_THAT(m_window.Notices(), ElementsAre(Notice{WM_BLOCK_UPDATEPAINT, view, 0, true},
                                                Notice{WM_BLOCK_PRIVATEDATACHANGED, view, 0, true},
                                                Notice{WM_BLOCK_PARAMCHANGED, view, 1, true},
                                                Notice{WM_BLOCK_INFOCHANGED, view, 0, true}));
    // The block's new value was read back at once; the pins were left to the GUI thread.
    CParamValue value;
    ASSERT_EQ(m_pInstance->GetParam(kProbeValue, &value), S_OK);
    EXPECT_EQ(value.GetInt(), 7);
    EXPECT_THAT(m_blockView.Calls(), IsEmpty());
}

TEST_F(ManagerWithProbe, AParameterNoticeIsPostedOnlyForAnOpenDialogAndARefreshThatWorked) {
    m_dialog.open = false;
    EXPECT_EQ(Command("value 3"), S_OK);
    EXPECT_EQ(Command("param 1"), S_OK);
    CParamValue value;
    ASSERT_EQ(m_pInstance->GetParam(kProbeValue, &value), S_OK);
    EXPECT_EQ(value.GetInt(), 3);

    m_dialog.open = true;
    EXPECT_EQ(ManagerItf()->NotifyParamChange(Cookie(), 9), E_INVALIDARG);  // no such parameter
    Pump();
    EXPECT_EQ(m_window.Count(), 0u);
}

// On the GUI thread the pins follow at once and the notice rebuilds the rest; without a view
// window the whole refresh, dialog included, happens at once.
TEST_F(ManagerWithProbe, ABlockInformationChangeRefreshesTheBlockView) {
    EXPECT_EQ(Command("info"), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return m_window.Count() == 1; }));
    EXPECT_EQ(m_window.Notices()[0], (Notice{WM_BLOCK_INFOCHANGED, Cookie(), 0, true}));

    m_patchView.window = nullptr;
    std::thread([&] { EXPECT_EQ(Command("info"), S_OK); }).join();
    EXPECT_THAT(m_blockView.Calls(),
                ElementsAre("OnExportChanged(0)", "OnExportChanged(1) off-GUI"));
}

TEST_F(ManagerWithProbe, EnablingAParameterReachesTheInstanceAndAnOpenDialog) {
    EXPECT_EQ(Command("enable 1 0"), S_OK);
    EXPECT_FALSE(m_pInstance->IsParamEnabled(kProbeValue));
    EXPECT_EQ(Command("dialog"), S_OK);

    m_dialog.open = false;
    EXPECT_EQ(Command("enable -1 1"), S_OK);
    EXPECT_EQ(Command("dialog"), S_OK);
    for (int id = 0; id < kProbeNumParams + 4; ++id) {
        EXPECT_TRUE(m_pInstance->IsParamEnabled(id)) << id;
    }
    EXPECT_THAT(m_dialog.Calls(), ElementsAre("EnableParam(1,0)", "EnableApply(1)"));

    IZontaraManagerEx* itfEx = nullptr;
    ASSERT_EQ(m_manager.QueryInterface(IID_IZontaraManagerEx, reinterpret_cast<void**>(&itfEx)),
              S_OK);
    BOOL enabled = FALSE;
    EXPECT_EQ(itfEx->IsParamEnabled(Cookie(), kProbeValue, &enabled), S_OK);
    EXPECT_EQ(enabled, TRUE);
    itfEx->Release();
}

TEST_F(ManagerWithProbe, ActivationChangesOnlyWhenItDiffers) {
    EXPECT_EQ(Command("activate 1"), S_OK);
    Pump();
    EXPECT_EQ(m_window.Count(), 0u);
    EXPECT_TRUE(m_pInstance->IsActivated());

    EXPECT_EQ(Command("activate 0"), S_OK);
    EXPECT_FALSE(m_pInstance->IsActivated());
    ASSERT_TRUE(PumpUntil([&] { return m_window.Count() == 1; }));
    EXPECT_EQ(m_window.Notices()[0],
              (Notice{WM_BLOCK_PARAMCHANGED, Cookie(), kProbeNumParams + 1, true}));

    IZontaraManagerEx* itfEx = nullptr;
    ASSERT_EQ(m_manager.QueryInterface(IID_IZontaraManagerEx, reinterpret_cast<void**>(&itfEx)),
              S_OK);
    BOOL active = TRUE;
    EXPECT_EQ(itfEx->GetBlockActivation(Cookie(), &active), S_OK);
    EXPECT_EQ(active, FALSE);
    itfEx->Release();
}

TEST_F(ManagerWithProbe, StopUnlockAndQuitReachTheApplication) {
    m_host.mainWindow = m_window.Hwnd();
    HWND parent = nullptr;
    EXPECT_EQ(ManagerItf()->GetParentHWND(Cookie(), &parent), S_OK);
    EXPECT_EQ(parent, m_window.Hwnd());

    std::thread([&] {
        EXPECT_EQ(Command("stop"), S_OK);
        EXPECT_EQ(Command("unlock"), S_OK);
        EXPECT_EQ(Command("quit 18"), S_OK);
    }).join();
    // The quit request is stored before the unlock that carries it out.
    EXPECT_THAT(m_host.Requests(),
                ElementsAre("StopPatch", "ToggleLock", "SetQuitRequest(18)", "ToggleLock"));

    m_manager.SetHost(nullptr);
    EXPECT_EQ(Command("quit 1"), S_OK);
    EXPECT_EQ(ManagerItf()->GetParentHWND(Cookie(), &parent), S_OK);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(m_host.Requests().size(), 4u);
}

}  // namespace
}  // namespace mgrtest
