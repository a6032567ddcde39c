#include "startup_test_support.h"
#include "engine_fakes.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <filesystem>
#include <string_view>

#include "event_pump.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/core/param_value.h"

namespace startuptest {

namespace {

// A folder of this process's own, so that runs side by side never share a patch file.
std::filesystem::path TempFolder() {
    return std::filesystem::path(::testing::TempDir()) /
           ("ztr-startup-" + std::to_string(::getpid()));
}

}  // namespace

std::string TempPath(const std::string& strName) {
    std::filesystem::create_directories(TempFolder());
    return (TempFolder() / strName).string();
}

void RemoveTempFiles() {
    std::error_code error;
    std::filesystem::remove_all(TempFolder(), error);
}

void WriteSamplePatch(const std::string& strPath, int nCounters, bool bLabel, int nStep) {
    enginefakes::MessageLog sink;
    CManager manager;
    ASSERT_TRUE(manager.Initialize(&sink));
    CManager* pPrevious = CPatchView::GetApplicationManager();
    CPatchView::SetApplicationManager(&manager);
    {
        CPatchView view;
        CBlockType* pType = manager.GetLibraryTree()->FindBlockType(CLSID_SampleCounter);
        ASSERT_NE(pType, nullptr);
        for (int i = 0; i < nCounters; ++i) {
            const POINT at{60 + 120 * (i % 10), 60 + 80 * (i / 10)};
            CBlockView* pBlock = view.InsertBlock(pType, "", at);
            ASSERT_NE(pBlock, nullptr);
            pBlock->SetParam(kCounterStep, CParamValue(nStep));
        }
        if (bLabel) {
            auto* pLabel = new CLabelView(&view);
            pLabel->SetRect(RECT{10, 10, 110, 30}, FALSE);
            view.AddObject(pLabel, FALSE);
        }
        std::string strError;
        ASSERT_TRUE(ztr::SavePatchFile(strPath, view, &strError)) << strError;
    }
    CPatchView::SetApplicationManager(pPrevious);
    manager.Uninitialize();
}

void ClearProfile() {
    CAppSettings::InitProfileKey();
    CAppSettings::ClearAllSettings();
}

bool PumpUntil(const std::function<bool()>& pred) {
    return apptest::PumpUntil(pred);
}

AppRun::AppRun(std::vector<std::string> extraArgs) {
    std::vector<std::string> args{"zontara"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    m_pApp = std::make_unique<CZontaraApp>(std::move(args));
}

AppRun::AppRun(std::unique_ptr<CZontaraApp> pApp) : m_pApp(std::move(pApp)) {}

AppRun::~AppRun() {
    Finish();
}

BOOL AppRun::Start() {
    return m_pApp->InitApplication() && m_pApp->InitInstance();
}

int AppRun::Finish() {
    if (m_bFinished) {
        return m_pApp->GetExitStatus();
    }
    m_bFinished = true;
    // Deferred deletions of closed windows run before the frame goes.
    QCoreApplication::processEvents();
    return m_pApp->ExitInstance();
}

}  // namespace startuptest
