// The values of the profile key that the application object itself keeps.
#include <QtCore/QStandardPaths>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/profile.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager.h"

ZTR_SOURCE_VERSION()

namespace {

BOOL ReadFlag(const char* section, const char* entry, BOOL bDefault) {
    return ztr::GetProfileInt(section, entry, bDefault) != 0 ? TRUE : FALSE;
}

int ReadInt(const char* section, const char* entry, int nDefault) {
    return static_cast<int>(ztr::GetProfileInt(section, entry, nDefault));
}

std::string ColorEntry(int index) {
    return kEntryColorPrefix + std::to_string(index);
}

}  // namespace

CAppSettings::CAppSettings(std::string strProgramFolder)
    : m_strProgramFolder(std::move(strProgramFolder)) {}

std::string CAppSettings::UserDataFolder() {
    std::string strFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
        "/zontara/";
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    return strFolder;
}

BOOL CAppSettings::ReadRunningHidden() {
    return ReadFlag(kSectionSettings, kEntryRunningHidden, FALSE);
}

void CAppSettings::WriteRunningHidden(BOOL bHidden) {
    // Written at every start, mostly as the last start left it: only a change is written.
    const int nValue = bHidden ? 1 : 0;
    if (ztr::GetProfileInt(kSectionSettings, kEntryRunningHidden, 1 - nValue) !=
        static_cast<UINT>(nValue)) {
        ztr::WriteProfileInt(kSectionSettings, kEntryRunningHidden, nValue);
    }
}

void CAppSettings::ReadTrayIconVisible() {
    m_bTrayIconVisible = ReadFlag(kSectionSettings, kEntryTrayIconVisible, FALSE);
}

void CAppSettings::ReadCustomColors() {
    for (int i = 0; i < kCustomColorCount; ++i) {
        m_customColors[i] = ztr::GetProfileInt(kSectionCustColors, ColorEntry(i).c_str(), 0);
    }
}

void CAppSettings::ReadInterfaceSettings() {
    m_nOptionsTab = ReadInt(kSectionSettings, kEntryOptionsTab, 0);
    m_bShowHiddenTreeObjs = ReadFlag(kSectionSettings, kEntryShowHiddenTreeObjs, FALSE);
}

void CAppSettings::ReadManagerSettings(CManager& manager) const {
    CMessageOutput& output = manager.GetMessageOutput();
    output.SetFilterLevel(ReadInt(kSectionManager, kEntryFilteredMessageLevel, -1));
    const std::string strDefaultLog = m_strProgramFolder + kDefaultLogFileName;
    output.SetLogFileName(
        ztr::GetProfileString(kSectionManager, kEntryLogFile, strDefaultLog.c_str()));
    output.SetLogTimes(ReadFlag(kSectionManager, kEntryLogTimes, TRUE));
    output.SetMaxLogFileSize(ReadInt(kSectionManager, kEntryMaxLogFileSize, 100));
    output.SetLogging(ReadFlag(kSectionManager, kEntryEnableLogging, FALSE));
}

void CAppSettings::ReadPriorityClass() {
    m_nPriorityClass = ClampPriorityClass(ReadInt(kSectionManager, kEntryPriorityClass, 1));
}

void CAppSettings::ReadPatchDesignerSettings() {
    m_bSnapToGrid = ReadFlag(kSectionPatchDesigner, kEntrySnapToGrid, TRUE);
    m_bShowGrid = ReadFlag(kSectionPatchDesigner, kEntryShowGrid, FALSE);
    m_nGridWidth = ClampGridSize(ztr::GetProfileInt(kSectionPatchDesigner, kEntryGridWidth, 6));
    m_nGridHeight = ClampGridSize(ztr::GetProfileInt(kSectionPatchDesigner, kEntryGridHeight, 6));
}

void CAppSettings::ApplyGridRule() const {
    ztr::SetGridRule(CGridRule{m_bSnapToGrid, m_nGridWidth, m_nGridHeight});
}

void CAppSettings::ReadProfilingSettings(BOOL bPerformanceCounter) {
    m_bEnableProfiling =
        bPerformanceCounter && ReadFlag(kSectionDocuments, kEntryEnableProfiling, FALSE);
    m_bAutoProfilingSummary = ReadFlag(kSectionDocuments, kEntryAutoProfilingSummary, TRUE);
    m_bAutoProfilingLog = ReadFlag(kSectionDocuments, kEntryAutoProfilingLog, TRUE);
}

void CAppSettings::ReadDocumentSettings() {
    m_bMaximizedView = ReadFlag(kSectionDocuments, kEntryMaximizedView, TRUE);
    m_bReloadOpenDocs = ReadFlag(kSectionDocuments, kEntryReloadOpenDocs, TRUE);
    m_bAutoSave = ReadFlag(kSectionDocuments, kEntryAutoSave, TRUE);
    m_bAskQuitIfLocked = ReadFlag(kSectionDocuments, kEntryAskQuitIfLocked, TRUE);
}

int CAppSettings::ClampGridSize(UINT nSize) {
    if (nSize < static_cast<UINT>(kMinGridSize)) {
        return kMinGridSize;
    }
    if (nSize > static_cast<UINT>(kMaxGridSize)) {
        return kMaxGridSize;
    }
    return static_cast<int>(nSize);
}

void CAppSettings::SaveAtExit(CManager& manager) const {
    for (int i = 0; i < kCustomColorCount; ++i) {
        ztr::WriteProfileInt(kSectionCustColors, ColorEntry(i).c_str(),
                             static_cast<int>(m_customColors[i]));
    }
    ztr::WriteProfileInt(kSectionSettings, kEntryTrayIconVisible, m_bTrayIconVisible);
    ztr::WriteProfileInt(kSectionSettings, kEntryOptionsTab, m_nOptionsTab);
    ztr::WriteProfileInt(kSectionSettings, kEntryShowHiddenTreeObjs, m_bShowHiddenTreeObjs);
    ztr::WriteProfileInt(kSectionManager, kEntryPriorityClass,
                         ClampPriorityClass(m_nPriorityClass));
    ztr::WriteProfileInt(kSectionPatchDesigner, kEntrySnapToGrid, m_bSnapToGrid);
    ztr::WriteProfileInt(kSectionPatchDesigner, kEntryShowGrid, m_bShowGrid);
    ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridWidth, m_nGridWidth);
    ztr::WriteProfileInt(kSectionPatchDesigner, kEntryGridHeight, m_nGridHeight);

    SetMacroFolder(manager);

    const CMessageOutput& output = manager.GetMessageOutput();
    ztr::WriteProfileString(kSectionManager, kEntryMacroFolder,
                            manager.GetUserMacroFolder().c_str());
    ztr::WriteProfileInt(kSectionManager, kEntryFilteredMessageLevel, output.GetFilterLevel());
    ztr::WriteProfileInt(kSectionManager, kEntryEnableLogging, output.GetLogging());
    ztr::WriteProfileString(kSectionManager, kEntryLogFile, output.GetLogFileName().c_str());
    ztr::WriteProfileInt(kSectionManager, kEntryLogTimes, output.GetLogTimes());
    ztr::WriteProfileInt(kSectionManager, kEntryMaxLogFileSize, output.GetMaxLogFileSize());
}
