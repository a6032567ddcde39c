// What the start-up tests share: an application object made and started as main() would, and
// patch files made through the patch model with blocks of the sample library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zontara/app/shell/zontara_app.h"

namespace startuptest {

// A file in the test's temporary folder.
std::string TempPath(const std::string& strName);
// Removes the files TempPath named.
void RemoveTempFiles();

// A patch of nCounters sample counter blocks (0: an empty patch), with a text label when bLabel,
// saved to strPath.
// nStep: the counters' step; 100 makes their every pass fail, 99 their Init wait without end, 98
// their Stop.
void WriteSamplePatch(const std::string& strPath, int nCounters, bool bLabel = false,
                      int nStep = 1);

// Clears the profile key so that each test starts from the defaults.
void ClearProfile();

// Processes events until pred holds or about 20 s have passed; pred's value.
bool PumpUntil(const std::function<bool()>& pred);

// An application object whose run is driven by the test: Start is its InitInstance, Finish its
// ExitInstance; the destructor finishes a run still going.
class AppRun {
public:
    explicit AppRun(std::vector<std::string> extraArgs = {});
    explicit AppRun(std::unique_ptr<CZontaraApp> pApp);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    BOOL Start();
    int Finish();
    CZontaraApp& app() { return *m_pApp; }

private:
    std::unique_ptr<CZontaraApp> m_pApp;
    bool m_bFinished = false;
};

}  // namespace startuptest
