// Where the main program keeps its settings and the names it keeps them under. Per user: sections
// of the application's profile key. Machine-wide: the default values of subkeys of the
// installation's key, shared by every user of the machine.
#pragma once

// The profile key is HKEY_CURRENT_USER\Software\<company>\<profile name>.
inline constexpr const char* kCompanyName = "Lab. Kelvora - Qarn, Univ. of Velmora";
inline constexpr const char* kProfileName = "Zontara_2";

// Below HKEY_LOCAL_MACHINE.
inline constexpr const char* kMachineKeyPath =
    "Software\\Lab. Kelvora - Qarn, Univ. of Velmora\\Zontara";
inline constexpr const char* kMachineMacroFolder = "MacroFolder";
inline constexpr const char* kMachineBaseFolder = "BaseFolder";
inline constexpr const char* kMachineDocs = "Docs";
inline constexpr const char* kMachineTrialKey = "DummyTrialKey";

// Below HKEY_CLASSES_ROOT: the name under which the shell reaches the running program.
inline constexpr const char* kDdeApplicationKey =
    "Zontara.Document\\shell\\open\\ddeexec\\Application";

inline constexpr const char* kSectionSettings = "Settings";
inline constexpr const char* kEntryRunningHidden = "RunningHidden";
inline constexpr const char* kEntryTrayIconVisible = "TrayIconVisible";
inline constexpr const char* kEntryOptionsTab = "OptionsTab";
inline constexpr const char* kEntryShowHiddenTreeObjs = "ShowHiddenTreeObjs";

inline constexpr const char* kSectionCustColors = "CustColors";
inline constexpr const char* kEntryColorPrefix = "color_";

inline constexpr const char* kSectionManager = "Manager";
inline constexpr const char* kEntryMacroFolder = "MacroFolder";
inline constexpr const char* kEntryFilteredMessageLevel = "FilteredMessageLevel";
inline constexpr const char* kEntryLogFile = "LogFile";
inline constexpr const char* kEntryLogTimes = "LogTimes";
inline constexpr const char* kEntryMaxLogFileSize = "MaxLogFileSize";
inline constexpr const char* kEntryEnableLogging = "EnableLogging";
inline constexpr const char* kEntryPriorityClass = "PriorityClass";

inline constexpr const char* kSectionPatchDesigner = "PatchDesigner";
inline constexpr const char* kEntrySnapToGrid = "SnapToGrid";
inline constexpr const char* kEntryShowGrid = "ShowGrid";
inline constexpr const char* kEntryGridWidth = "GridWidth";
inline constexpr const char* kEntryGridHeight = "GridHeight";

inline constexpr const char* kSectionDocuments = "Documents";
inline constexpr const char* kEntryEnableProfiling = "EnableProfiling";
inline constexpr const char* kEntryAutoProfilingSummary = "AutoProfilingSummary";
inline constexpr const char* kEntryAutoProfilingLog = "AutoProfilingLog";
inline constexpr const char* kEntryMaximizedView = "MaximizedView";
inline constexpr const char* kEntryReloadOpenDocs = "ReloadOpenDocs";
inline constexpr const char* kEntryAutoSave = "AutoSave";
inline constexpr const char* kEntryAskQuitIfLocked = "AskQuitIfLocked";
inline constexpr const char* kEntryActiveDocument = "ActiveDocument";
// A template's list lives in the section "Documents\Template<t>" (t from 1) as NumOpenDocs and
// Document1 .. Document<NumOpenDocs>.
inline constexpr const char* kEntryNumOpenDocs = "NumOpenDocs";
inline constexpr const char* kEntryDocumentPrefix = "Document";
inline constexpr const char* kTemplateSectionPrefix = "Template";

// The file names the settings default to, below the program folder or the user's documents.
inline constexpr const char* kMacrosFolderName = "Macros";
inline constexpr const char* kUserMacrosFolderName = "ZtrMacros";
inline constexpr const char* kDefaultLogFileName = "ZtrMsgLog.txt";
