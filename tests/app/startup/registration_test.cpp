// The registration switches: they write or remove the automation server's keys and end start-up
// before any window, with a status that says they succeeded.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "datatype_test_support.h"
#include "platform/module.h"
#include "platform/registry.h"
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

// Every start registers the patch document's file type; a value found changed is written again.
TEST(RegistrationTest, EveryStartRegistersThePatchFileTypeAndRepairsAChangedValue) {
    ClearProfile();
    char program[4096] = {};
    GetModuleFileName(nullptr, program, sizeof program);
    const std::string quoted = std::string("\"") + program + "\"";
    const std::pair<std::string, std::string> expected[] = {
        {".ztr", "Zontara.Document"},
        {"Zontara.Document", "Zontara Document"},
        {"Zontara.Document\\DefaultIcon", std::string(program) + ",0"},
        {"Zontara.Document\\shell\\open\\command", quoted + " \"%1\""},
        {"Zontara.Document\\shell\\print\\command", quoted + " /p \"%1\""},
        {"Zontara.Document\\shell\\printto\\command", quoted + " /pt \"%1\" \"%2\" \"%3\" \"%4\""},
    };
    for (int nStart = 0; nStart < 3; ++nStart) {
        if (nStart == 1) {
            // A value longer than the right one, and one that only starts like it.
            for (const char* pszKey : {".ztr", "Zontara.Document\\DefaultIcon"}) {
                const std::string wrong = dttest::Text(pszKey) + "x";
                ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, pszKey, REG_SZ, wrong.c_str(),
                                      static_cast<DWORD>(wrong.size() + 1)),
                          ERROR_SUCCESS);
            }
            ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Zontara.Document", REG_SZ, "Zontara", 8),
                      ERROR_SUCCESS);
        }
        {
            AppRun run({"-Hidden"});
            ASSERT_TRUE(run.Start());
        }
        for (const auto& [key, value] : expected) {
            EXPECT_EQ(dttest::Text(key), value) << key << " after start " << nStart;
        }
    }
}

}  // namespace
}  // namespace startuptest
