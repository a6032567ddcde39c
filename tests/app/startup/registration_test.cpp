// The registration switches: they write or remove the automation server's keys and end start-up
// before any window, with a status that says they succeeded.
#include <gtest/gtest.h>

#include "datatype_test_support.h"
#include "platform/module.h"
#include "startup_test_support.h"
#include "zontara/core/manager_remote_control.h"

namespace startuptest {
namespace {

TEST(RegistrationTest, RegServerWritesTheServersKeysAndUnregServerRemovesThem) {
    ClearProfile();
    const std::string classKey = dttest::ClassKey(CLSID_ZontaraRemoteSystem);
    const std::string clsid = classKey.substr(6);
    char program[4096] = {};
    GetModuleFileName(nullptr, program, sizeof program);
    {
        CZontaraApp app({"zontara", "/r"});
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.GetMainFrame(), nullptr);
    }
    EXPECT_EQ(dttest::Text(classKey), "Zontara System");
    EXPECT_EQ(dttest::Text(classKey + "\\LocalServer32"), program);
    EXPECT_EQ(dttest::Text(classKey + "\\ProgID"), "Zontara.RemoteSystem.1");
    EXPECT_EQ(dttest::Text(classKey + "\\VersionIndependentProgID"), "Zontara.RemoteSystem");
    EXPECT_EQ(dttest::Text("Zontara.RemoteSystem"), "Zontara System");
    EXPECT_EQ(dttest::Text("Zontara.RemoteSystem\\CLSID"), clsid);
    EXPECT_EQ(dttest::Text("Zontara.RemoteSystem\\CurVer"), "Zontara.RemoteSystem.1");
    EXPECT_EQ(dttest::Text("Zontara.RemoteSystem.1"), "Zontara System");
    EXPECT_EQ(dttest::Text("Zontara.RemoteSystem.1\\CLSID"), clsid);
    {
        CZontaraApp app({"zontara", "-UnregServer"});
        EXPECT_EQ(app.Run(), 0);
    }
    EXPECT_FALSE(dttest::KeyExists(classKey));
    EXPECT_FALSE(dttest::KeyExists("Zontara.RemoteSystem"));
    EXPECT_FALSE(dttest::KeyExists("Zontara.RemoteSystem.1"));
}

}  // namespace
}  // namespace startuptest
