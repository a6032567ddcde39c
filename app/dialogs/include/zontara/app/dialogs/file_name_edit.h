// A one-line edit that holds a file name, several file names or a folder name, with a small button
// of three dots at its edge. The button, or CTRL with the period key, opens the file or folder
// chooser at what the text already names and writes the choice back. Several names are written
// "first full path; name; name", the further names in the first one's folder. The owner is told
// before and after browsing and after a drop, and may veto the browse or take the text itself.
#pragma once

#include <QtWidgets/QLineEdit>

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

class QAbstractButton;

inline constexpr DWORD FILEEDIT_OPEN = 0x1;
inline constexpr DWORD FILEEDIT_SAVE = 0x2;
inline constexpr DWORD FILEEDIT_FOLDER = 0x4;
inline constexpr DWORD FILEEDIT_MULTIPLE = 0x8;
inline constexpr DWORD FILEEDIT_TRAILINGSLASH = 0x10;
inline constexpr DWORD FILEEDIT_BUTTONLEFT = 0x20;
inline constexpr DWORD FILEEDIT_BUTTONTIP = 0x40;
inline constexpr DWORD FILEEDIT_CLIENTTIP = 0x80;
inline constexpr DWORD FILEEDIT_WILDCARDS = 0x100;
inline constexpr DWORD FILEEDIT_NODEREFERENCE = 0x200;
inline constexpr DWORD FILEEDIT_FLATBUTTON = 0x40000000;

// Notification codes.
inline constexpr UINT FEN_BROWSE_BEGIN = 1;
inline constexpr UINT FEN_BROWSE_END = 2;
inline constexpr UINT FEN_FILES_DROPPED = 3;

class CZtrFileEdit;

struct FILEEDIT_NOTIFY {
    UINT code;
    CZtrFileEdit* pFileEdit;
    // The chosen or dropped text; null when a browse begins or was cancelled.
    const std::string* pPath;
};

// What the chooser is asked to show, and what it gives back.
struct FileChooserRequest {
    bool bFolder = false;
    bool bSave = false;
    bool bMultiple = false;
    // Open mode: only existing files can be chosen.
    bool bExistingOnly = false;
    std::string strTitle;
    // "Text files (*.txt)|*.txt|All Files (*.*)|*.*||"
    std::string strFilter;
    // Ends with "/", empty when no part of the name exists.
    std::string strInitialFolder;
    std::string strFileName;
};

class CZtrFileEdit : public QLineEdit {
public:
    static constexpr const char* kDefaultFilter = "All Files (*.*)|*.*||";
    static constexpr const char* kFileTitle = "Browse for File";

    // An answer other than 0 vetoes a browse (begin) or takes the text (end, dropped).
    using NotifyHandler = std::function<LRESULT(const FILEEDIT_NOTIFY&)>;
    // Runs the chooser; false when the user cancelled. Replaceable (tests, other platforms).
    using ChooserRunner =
        std::function<bool(QWidget* pOwner, const FileChooserRequest&, std::vector<std::string>&)>;

    explicit CZtrFileEdit(QWidget* pParent = nullptr);

    // Exactly one of FILEEDIT_OPEN, FILEEDIT_SAVE and FILEEDIT_FOLDER; FALSE, and nothing changed,
    // for any other combination.
    BOOL SetFlags(DWORD dwFlags);
    DWORD GetFlags() const { return m_dwFlags; }
    // The chooser's filter in the "|"-separated form; file mode only.
    void SetFilter(const std::string& strFilter) { m_strFilter = strFilter; }
    const std::string& GetFilter() const { return m_strFilter; }
    void SetTipText(const std::string& strTip) { m_strTipText = strTip; }
    void SetNotifyHandler(NotifyHandler handler) { m_notify = std::move(handler); }
    void SetChooserRunner(ChooserRunner runner) { m_runner = std::move(runner); }

    // The names the text holds, each as a full path (shortcuts resolved in open mode).
    std::vector<std::string> GetNames();
    // The folder of the names, ending with "/" (file mode), or the folder name itself.
    std::string GetFolder();
    // What the chooser would be asked now.
    FileChooserRequest PrepareChooser();
    // The button's action: tells the owner and browses unless it vetoes.
    void Browse();
    QAbstractButton* GetButton() const { return m_pButton; }

    // The target of a shortcut name (".lnk", ".pif": here a symbolic link), else the name.
    static std::string ResolveShortcut(const std::string& strName);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    bool IsFileMode() const { return (m_dwFlags & FILEEDIT_FOLDER) == 0; }
    bool AllowsMultiple() const { return (m_dwFlags & FILEEDIT_MULTIPLE) != 0; }
    bool ResolvesShortcuts() const {
        return (m_dwFlags & FILEEDIT_OPEN) != 0 && (m_dwFlags & FILEEDIT_NODEREFERENCE) == 0;
    }
    void ParseIfChanged();
    void AddName(const std::string& strName);
    std::string FullName(const std::string& strEntry) const;
    LRESULT Notify(UINT nCode, const std::string* pPath);
    void PlaceButton();
    void ApplyTips();

    DWORD m_dwFlags = 0;
    bool m_bChanged = true;
    std::vector<std::string> m_names;
    std::string m_strFolder;
    std::string m_strFilter = kDefaultFilter;
    std::string m_strTitle = kFileTitle;
    std::string m_strTipText;
    QAbstractButton* m_pButton;
    NotifyHandler m_notify;
    ChooserRunner m_runner;
};

// The text the chooser's answer gives: the first path whole, the further names after "; ".
std::string JoinChosenNames(const std::vector<std::string>& chosen, bool bRelativeToFirstFolder);
