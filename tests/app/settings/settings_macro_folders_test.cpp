// The global macro folder from the machine-wide key, the personal one from the profile, the
// machine-wide write test and the other machine-wide and shell entries.
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "platform/registry.h"
#include "settings_test_support.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/core/manager.h"

namespace {

using MacroFoldersTest = SettingsTest;

struct GlobalFolderCase {
    const char* name;
    const char* macroFolder;  // nullptr: no MacroFolder subkey
    const char* baseFolder;   // nullptr: no BaseFolder subkey
    // The expected folder; a leading '+' stands for the program folder.
    const char* expected;
};

TEST_F(MacroFoldersTest, GlobalFolderComesFromTheMachineKey) {
    const GlobalFolderCase cases[] = {
        {"neither", nullptr, nullptr, "+Macros"},
        {"macro folder as it is", "/srv/ztr macros", nullptr, "/srv/ztr macros"},
        {"macro folder wins over base", "/srv/m", "/opt/zontara", "/srv/m"},
        {"base without separator", nullptr, "/opt/zontara", "/opt/zontara/Macros"},
        {"base with separator", nullptr, "/opt/zontara/", "/opt/zontara/Macros"},
        {"empty macro folder", "", "/opt/zontara", "+Macros"},
        {"empty base folder", nullptr, "", "+Macros"},
    };
    for (const GlobalFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTree(HKEY_LOCAL_MACHINE, kMachineKeyPath);
        if (c.macroFolder) {
            StoreMachineValue(kMachineMacroFolder, c.macroFolder);
        }
        if (c.baseFolder) {
            StoreMachineValue(kMachineBaseFolder, c.baseFolder);
        }
        std::string expected = c.expected;
        if (expected[0] == '+') {
            expected = m_programFolder + expected.substr(1);
        }
        CManager manager;
        CAppSettings settings(m_programFolder);
        settings.GetMacroFolder(manager);
        EXPECT_EQ(manager.GetGlobalMacroFolder(), expected);
    }
}

TEST_F(MacroFoldersTest, SetMacroFolderWritesWhatGetMacroFolderReads) {
    StoreMachineValue(kMachineBaseFolder, "/opt/zontara");
    CManager manager;
    manager.SetGlobalMacroFolder("/data/global macros");
    CAppSettings::SetMacroFolder(manager);
    EXPECT_EQ(StoredMachineValue(kMachineMacroFolder), "/data/global macros");

    CManager reader;
    CAppSettings(m_programFolder).GetMacroFolder(reader);
    EXPECT_EQ(reader.GetGlobalMacroFolder(), "/data/global macros");
}

TEST_F(MacroFoldersTest, PersonalFolderIsMadeOnlyWhenItIsTheDefault) {
    CAppSettings settings(m_programFolder);
    const std::string defaultFolder = m_documents + "/ZtrMacros";
    EXPECT_EQ(settings.GetUserMacroFolder(), defaultFolder);

    const std::string picked = m_root + "/picked";
    ztr::WriteProfileString(kSectionManager, kEntryMacroFolder, picked.c_str());
    CManager manager;
    settings.ReadMacroFolders(manager);
    EXPECT_EQ(manager.GetUserMacroFolder(), picked);
    EXPECT_FALSE(std::filesystem::exists(picked));
    EXPECT_FALSE(std::filesystem::exists(defaultFolder));

    ztr::WriteProfileString(kSectionManager, kEntryMacroFolder, defaultFolder.c_str());
    settings.ReadMacroFolders(manager);
    EXPECT_TRUE(std::filesystem::is_directory(defaultFolder));
    // Again, with the folder already there: nothing changes and nothing fails.
    settings.ReadMacroFolders(manager);
    EXPECT_EQ(manager.GetUserMacroFolder(), defaultFolder);
}

TEST_F(MacroFoldersTest, WriteTestLeavesTheMachineKeyAsItWas) {
    StoreMachineValue(kMachineDocs, "/usr/share/doc/zontara");
    EXPECT_TRUE(CAppSettings::CanWriteMachineKey());
    EXPECT_FALSE(MachineSubkeyExists(kMachineTrialKey));
    EXPECT_EQ(CAppSettings::ReadDocsFolder(), "/usr/share/doc/zontara");
}

TEST_F(MacroFoldersTest, DocsFolderIsEmptyWhenNotInstalled) {
    EXPECT_EQ(CAppSettings::ReadDocsFolder(), "");
}

TEST_F(MacroFoldersTest, ShellLearnsTheProgramName) {
    CAppSettings::WriteDdeApplicationName("zontara");
    char name[300] = {};
    LONG size = sizeof name;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, kDdeApplicationKey, name, &size), ERROR_SUCCESS);
    EXPECT_STREQ(name, "zontara");

    CAppSettings::WriteDdeApplicationName(std::string(300, 'z'));
    size = sizeof name;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, kDdeApplicationKey, name, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), std::string(256, 'z'));
}

}  // namespace
