// A machine-wide hive that cannot be opened for writing (here: a folder stands where its file
// would be, made before the first registry call): the global macro folder falls back to the
// program's own, the options may not offer to edit it, and exit still saves the user's settings.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "settings_test_support.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/core/manager.h"

namespace {

using MachineLockedTest = SettingsTest;

TEST_F(MachineLockedTest, GlobalFolderIsTheProgramsAndExitSavesTheRest) {
    EXPECT_FALSE(CAppSettings::CanWriteMachineKey());

    CManager manager;
    CAppSettings settings(m_programFolder);
    ReadAll(settings, manager);
    EXPECT_EQ(manager.GetGlobalMacroFolder(), m_programFolder + "Macros");
    EXPECT_EQ(CAppSettings::ReadDocsFolder(), "");

    manager.SetGlobalMacroFolder("/somewhere/else");
    settings.m_nGridWidth = 3;
    settings.SaveAtExit(manager);
    EXPECT_EQ(StoredInt(kSectionPatchDesigner, kEntryGridWidth), 3u);
    EXPECT_EQ(StoredString(kSectionManager, kEntryMacroFolder), m_documents + "/ZtrMacros");
    EXPECT_EQ(StoredMachineValue(kMachineMacroFolder), "<missing>");
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("ZONTARA_REGISTRY");
    if (!folder || !*folder) {
        return 1;
    }
    const std::filesystem::path machineHive = std::filesystem::path(folder) / "machine.db";
    if (!std::filesystem::is_directory(machineHive)) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(machineHive.string() + suffix);
        }
        std::filesystem::create_directories(machineHive);
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
