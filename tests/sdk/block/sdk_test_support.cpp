#include "sdk_test_support.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/module.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

std::mutex g_reportsLock;
std::vector<std::string> g_reports;

int CaptureAssertion(LPCSTR /*file*/, int /*line*/, LPCSTR message) {
    std::lock_guard lock(g_reportsLock);
    g_reports.emplace_back(message);
    return 0;
}

// The test program is the library: it starts the SDK as a plug-in does when it loads.
class SdkEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ZtrInitSDK(ZTR_THIS_MODULE());
        ZtrSetAssertionHandler(CaptureAssertion);
    }
    void TearDown() override {
        ZtrSetAssertionHandler(nullptr);
        ZtrDoneSDK();
    }
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SdkEnvironment);

}  // namespace

std::vector<std::string> TakeReports() {
    std::lock_guard lock(g_reportsLock);
    return std::exchange(g_reports, {});
}

std::vector<std::string> Reports(std::initializer_list<const char*> texts) {
    if (!kChecksOn) {
        return {};
    }
    return std::vector<std::string>(texts.begin(), texts.end());
}
