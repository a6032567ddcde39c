// The settings key saved to a file, changed and restored exactly as it was; a damaged file or a
// running main program refused with the key and the file left as they were.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "settings_transfer.h"
#include "tool_files.h"

namespace {

using namespace ztr::settings;
using tooltest::ReadText;
namespace fs = std::filesystem;

// Every key below `path` with its values (name, type and bytes), in enumeration order.
void Dump(HKEY parent, const std::string& path, std::string& out) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        out += "(missing " + path + ")\n";
        return;
    }
    out += "[" + path + "]\n";
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        BYTE data[4096];
        DWORD size = sizeof data;
        if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS) {
            break;
        }
        out += std::string(name) + ":" + std::to_string(type) + "=" +
               std::string(reinterpret_cast<char*>(data), size) + "\n";
    }
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        char name[256];
        if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS) {
            break;
        }
        children.push_back(name);
    }
    RegCloseKey(key);
    for (const std::string& child : children) {
        Dump(parent, path + "\\" + child, out);
    }
}

std::string DumpSettings() {
    std::string out;
    Dump(HKEY_CURRENT_USER, kSettingsKey, out);
    return out;
}

void SetText(const std::string& subkey, const char* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, (std::string(kSettingsKey) + subkey).c_str(), &key),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

class SettingsTransferTest : public ::testing::Test {
protected:
    SettingsTransferTest() {
        RegDeleteTree(HKEY_CURRENT_USER, kSettingsKey);
        SetText("\\Settings", "RunningHidden", "0");
        SetText("\\Documents\\Template1", "Document1", "/home/user/a patch.ztr");
        HKEY key = nullptr;
        RegCreateKey(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\CustColors").c_str(), &key);
        const DWORD colour = 0x00FF8040;
        RegSetValueEx(key, "color_0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&colour),
                      sizeof colour);
        const BYTE blob[] = {0, 1, 2, 0, 255};
        RegSetValueEx(key, "blob", 0, REG_BINARY, blob, sizeof blob);
        RegCloseKey(key);
    }
    tooltest::CTempFolder temporary{"settings"};
    const fs::path& folder = temporary.path;
};

TEST_F(SettingsTransferTest, SavedChangedAndRestoredExactly) {
    const std::string saved = DumpSettings();
    const std::string file = (folder / "Settings.reg").string();
    std::ofstream(file) << "an older export";  // replaced, not refused
    ASSERT_TRUE(ExportSettings(file).ok);

    SetText("\\Settings", "RunningHidden", "1");
    SetText("\\New section", "Entry", "added after the export");
    RegDeleteTree(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\CustColors").c_str());
    ASSERT_NE(DumpSettings(), saved);

    const CTransferResult restored = ImportSettings(file);
    ASSERT_TRUE(restored.ok) << restored.message;
    // The whole key, including the section the file does not hold.
    EXPECT_EQ(DumpSettings(), saved);
    EXPECT_FALSE(fs::exists(file + ".saving"));
}

TEST_F(SettingsTransferTest, FailuresLeaveKeyAndFileAsTheyWere) {
    const std::string saved = DumpSettings();
    const fs::path damaged = folder / "damaged.reg";
    std::ofstream(damaged, std::ios::binary) << std::string("SQLite format 3\0garbage", 23);
    const std::string damagedBytes = ReadText(damaged);
    struct Case {
        const char* what;
        std::string file;
        bool exporting;
    };
    const std::vector<Case> cases = {
        {"a damaged file", damaged.string(), false},
        {"a missing file", (folder / "none.reg").string(), false},
        {"a folder that does not exist", (folder / "no" / "Settings.reg").string(), true},
    };
    for (const Case& c : cases) {
        const CTransferResult result =
            c.exporting ? ExportSettings(c.file) : ImportSettings(c.file);
        EXPECT_FALSE(result.ok) << c.what;
        const std::string told = c.exporting ? "Settings exporting failed. (Error Code "
                                             : "Settings importing failed. (Error Code ";
        EXPECT_EQ(result.message.rfind(told, 0), 0u) << c.what << ": " << result.message;
        EXPECT_EQ(DumpSettings(), saved) << c.what;
    }
    EXPECT_EQ(ReadText(damaged), damagedBytes);
    // Exporting a key that does not exist fails with the registry's code for a missing key.
    RegDeleteTree(HKEY_CURRENT_USER, kSettingsKey);
    const CTransferResult missing = ExportSettings((folder / "x.reg").string());
    EXPECT_EQ(missing.errorCode, ERROR_FILE_NOT_FOUND) << missing.message;
    EXPECT_FALSE(fs::exists(folder / "x.reg"));
}

TEST_F(SettingsTransferTest, RefusedWhileTheProgramRuns) {
    const std::string file = (folder / "Settings.reg").string();
    ASSERT_TRUE(ExportSettings(file).ok);
    const std::string fileBytes = ReadText(file);
    SetText("\\Settings", "RunningHidden", "changed");

    QProcess zontara;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    zontara.setProcessEnvironment(environment);
    zontara.start(ZTR_ZONTARA_PATH, {"-Hidden"});
    ASSERT_TRUE(zontara.waitForStarted(10000));
    const auto started = std::chrono::steady_clock::now();
    while (!IsMainProgramRunning() && zontara.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(IsMainProgramRunning()) << zontara.readAllStandardError().toStdString();

    const CTransferResult imported = ImportSettings(file);
    EXPECT_TRUE(imported.programRunning);
    EXPECT_EQ(imported.message, "The Zontara System is open. Please close it and press Retry");
    const CTransferResult exported = ExportSettings(file);
    EXPECT_TRUE(exported.programRunning);
    QProcess tool;
    tool.start(ZTR_SETTINGS_PATH, {"import", QString::fromStdString(file)});
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 2) << tool.readAllStandardError().toStdString();

    zontara.terminate();
    ASSERT_TRUE(zontara.waitForFinished(20000));
    EXPECT_EQ(ReadText(file), fileBytes);
    // Once the program has ended the restore goes through, replacing what it wrote at its exit.
    EXPECT_FALSE(IsMainProgramRunning());
    ASSERT_TRUE(ImportSettings(file).ok);
    EXPECT_NE(DumpSettings().find("RunningHidden:1=0"), std::string::npos);
}

}  // namespace
