// A fresh profile key and machine-wide key for every test, a program folder and a home folder of
// its own, and the whole start-up read of the settings in one call.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/types.h"

class CAppSettings;
class CManager;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every start-up read, in start-up's order (with a performance counter).
    void ReadAll(CAppSettings& settings, CManager& manager) const;

    std::string m_root;           // removed after the test
    std::string m_programFolder;  // ends with '/'
    std::string m_documents;      // the user's documents folder (not created)
};

// Raw access to the stored values, as another program would see them.
UINT StoredInt(const char* section, const char* entry, UINT missing = 0xDEADBEEF);
std::string StoredString(const char* section, const char* entry, const char* missing = "<missing>");
// The default value of a subkey of the machine-wide key; "<missing>" when the subkey is absent.
std::string StoredMachineValue(const char* subkey);
void StoreMachineValue(const char* subkey, const std::string& value);
bool MachineSubkeyExists(const char* subkey);
