// The application-wide settings of the main program: what the application object reads from the
// registry at start-up, hands to the rest of the shell, and writes back at exit or when the main
// frame closes. The read functions follow the order of start-up, so that each is called where
// start-up needs its values; every read falls back to its default silently and every failed
// write is silent.
//
// Paths are the program's own: the program folder ends with '/' and folders are joined with '/'.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/types.h"

class CManager;

// The documents that were open at the last exit, as the reopening at start-up needs them.
struct COpenDocumentList {
    // The path of the document that was active, "" when none was stored.
    std::string strActiveDocument;
    // One list per document template, in the templates' order; the non-empty stored paths in
    // their stored order.
    std::vector<std::vector<std::string>> templates;
};

class CAppSettings {
public:
    static constexpr int kCustomColorCount = 16;
    static constexpr int kMinGridSize = 2;
    static constexpr int kMaxGridSize = 6;
    static constexpr int kMinPriorityClass = 0;  // idle
    static constexpr int kMaxPriorityClass = 3;  // real-time

    // strProgramFolder: the folder the log file and the global macros default to, ending with
    // '/'; the program gives its user data folder (UserDataFolder).
    explicit CAppSettings(std::string strProgramFolder);

    // The user's data folder of the program (zontara in the XDG data home), ending with '/';
    // made when it is missing. The program's own folder may be read-only or a build tree.
    static std::string UserDataFolder();

    const std::string& GetProgramFolder() const { return m_strProgramFolder; }

    // ---- The profile key and what lives beside it ---------------------------------------------

    // Points the profile functions at HKEY_CURRENT_USER\Software\<company>\<profile name>.
    static void InitProfileKey();
    // Deletes the whole profile key; the machine-wide key and the component registration stay.
    static void ClearAllSettings();
    // The shell's DDE application name of the patch document type: the program's file name
    // without extension (cut to 256 characters).
    static void WriteDdeApplicationName(const std::string& strProgramName);
    // Gives a key below HKEY_CLASSES_ROOT its default text. Each start writes the same ones again:
    // a value already there as it would be written is left as it is, and the start only reads it.
    static void WriteClassesRootText(const std::string& strKey, const std::string& strText);
    // Whether the instance that runs now was started hidden.
    static BOOL ReadRunningHidden();
    static void WriteRunningHidden(BOOL bHidden);

    // ---- Reads at start-up, in start-up's order -----------------------------------------------

    void ReadTrayIconVisible();
    void ReadCustomColors();
    // OptionsTab and ShowHiddenTreeObjs.
    void ReadInterfaceSettings();
    // The global macro folder and the personal one into the manager; the personal folder is
    // created when the stored value is its default.
    void ReadMacroFolders(CManager& manager) const;
    // The message filter and the log settings into the manager's message output, then logging is
    // started when it is switched on.
    void ReadManagerSettings(CManager& manager) const;
    // Clamped to 0..3.
    void ReadPriorityClass();
    // SnapToGrid, ShowGrid, GridWidth, GridHeight (the sizes clamped to 2..6).
    void ReadPatchDesignerSettings();
    // The snapping of link ends and moved objects follows SnapToGrid and the grid size.
    void ApplyGridRule() const;
    // EnableProfiling (kept off without a performance counter) and the two automatic reports.
    void ReadProfilingSettings(BOOL bPerformanceCounter);
    // MaximizedView, ReloadOpenDocs, AutoSave, AskQuitIfLocked.
    void ReadDocumentSettings();
    // The lists written by SaveOpenDocuments for nTemplates templates.
    static COpenDocumentList ReadOpenDocuments(int nTemplates);

    // ---- Writes -------------------------------------------------------------------------------

    // Exit: the interface and patch designer settings, the priority class, the global macro
    // folder (skipped when the machine-wide key cannot be written), the personal macro folder and
    // the manager's message and log settings.
    void SaveAtExit(CManager& manager) const;
    // When the main frame closes: the seven Documents switches, then each template's list of the
    // documents that have a path (templatePaths[t - 1] is template t's documents in its order, ""
    // for one never saved), and the active document when any template had one.
    void SaveOpenDocuments(const std::vector<std::vector<std::string>>& templatePaths,
                           const std::string& strActiveDocument) const;

    // ---- Macro folders and the machine-wide key -------------------------------------------------

    // The global macro folder into the manager: the machine-wide MacroFolder, else the
    // machine-wide BaseFolder + "Macros", else the program folder + "Macros".
    void GetMacroFolder(CManager& manager) const;
    // The manager's global macro folder to the machine-wide key; nothing when it cannot be written.
    static void SetMacroFolder(const CManager& manager);
    // The default personal macro folder: the user's documents folder + "ZtrMacros", or the program
    // folder + "Macros" when the user has none.
    std::string GetUserMacroFolder() const;
    // Whether the machine-wide key can be written (creates and deletes a scratch subkey).
    static BOOL CanWriteMachineKey();
    // The machine-wide folder of the help file; "" when it is not set.
    static std::string ReadDocsFolder();

    // ---- Process priority ---------------------------------------------------------------------

    static int ClampPriorityClass(int nPriorityClass);
    // Grid sizes are compared as unsigned numbers, so a negative one becomes the largest.
    static int ClampGridSize(UINT nSize);
    // Clamps m_nPriorityClass and applies it to the process; the outcome is kept in
    // m_bPriorityClassSettable and a refusal is reported through the manager.
    BOOL ApplyPriorityClass(CManager& manager);

    // ---- The values ---------------------------------------------------------------------------
    // Until read, every flag is off and the priority class normal.

    // Settings
    BOOL m_bTrayIconVisible = FALSE;
    int m_nOptionsTab = 0;
    BOOL m_bShowHiddenTreeObjs = FALSE;
    // CustColors: the custom colours of the colour dialogs.
    std::array<COLORREF, kCustomColorCount> m_customColors{};
    // Manager
    int m_nPriorityClass = 1;
    BOOL m_bPriorityClassSettable = FALSE;
    // PatchDesigner
    BOOL m_bSnapToGrid = FALSE;
    BOOL m_bShowGrid = FALSE;
    int m_nGridWidth = 6;
    int m_nGridHeight = 6;
    // Documents
    BOOL m_bEnableProfiling = FALSE;
    BOOL m_bAutoProfilingSummary = FALSE;
    BOOL m_bAutoProfilingLog = FALSE;
    BOOL m_bMaximizedView = FALSE;
    BOOL m_bReloadOpenDocs = FALSE;
    BOOL m_bAutoSave = FALSE;
    BOOL m_bAskQuitIfLocked = FALSE;

private:
    std::string m_strProgramFolder;
};
