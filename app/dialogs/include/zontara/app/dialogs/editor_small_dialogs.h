// Small modal dialogs of the patch editor: a block's comment, the list of the common tasks that
// fit an output, and the notice of an unrecoverable error.
#pragma once

#include <QtWidgets/QDialog>

#include <string>
#include <vector>

#include "platform/types.h"

class QListWidget;
class QPlainTextEdit;

class CBlockCommentDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 196;
    static constexpr UINT kTextId = 1094;

    explicit CBlockCommentDlg(const std::string& strComment, QWidget* pParent = nullptr);
    std::string GetComment() const;

private:
    QPlainTextEdit* m_pText;
};

class CCommonTaskListDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 202;
    static constexpr UINT kListId = 1106;

    // The tasks' short names, in the order of the block's task array.
    explicit CCommonTaskListDlg(const std::vector<std::string>& names, QWidget* pParent = nullptr);
    // On OK: the selected line, -1 without one.
    void accept() override;
    int GetChosenIndex() const { return m_nChosen; }
    QListWidget* GetList() const { return m_pList; }

private:
    QListWidget* m_pList;
    int m_nChosen = -1;
};

class CUnrecoverableErrorDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 203;
    static constexpr UINT kPathId = 1107;

    explicit CUnrecoverableErrorDlg(const std::string& strDumpPath, QWidget* pParent = nullptr);
};
