// The "Common Task" dialog: one common task of a datatype, a block task (a block type of the
// catalog) or a macro task (a macro path), chosen by typing or by picking from the catalog's tree.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

class CCommonTask;
class CDatatypeType;
class CLibraryTree;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class CCommonTaskDlg : public QDialog {
public:
    static constexpr const char* kTitle = "Common Task";
    static constexpr const char* kNoNameText = "You must provide a valid name.";
    static constexpr const char* kNoClassText = "You must provide a valid ClassName.";
    static constexpr const char* kNotMacroQuestion =
        "The ClassName is not a registered macro. Do you want to continue however?";

    // pTask: the task shown for editing, or NULL for a new one.
    CCommonTaskDlg(CDatatypeType* pDatatype, CLibraryTree* pCatalog, const CCommonTask* pTask,
                   QWidget* pParent);
    ~CCommonTaskDlg() override;

    // The task made by OK (owned by the caller once taken).
    std::unique_ptr<CCommonTask> TakeResult();

    QLineEdit* GetNameEdit() const { return m_pName; }
    QLineEdit* GetDescriptionEdit() const { return m_pDescription; }
    QLineEdit* GetClassNameEdit() const { return m_pClassName; }
    QRadioButton* GetBlockButton() const { return m_pBlock; }
    QRadioButton* GetMacroButton() const { return m_pMacro; }

    void accept() override;

    // The user's answers; virtual so that tests answer them.
    virtual void Alert(const char* pszText);
    virtual bool Confirm(const char* pszText);

private:
    CDatatypeType* m_pDatatype;
    CLibraryTree* m_pCatalog;
    QLineEdit* m_pName;
    QLineEdit* m_pDescription;
    QRadioButton* m_pBlock;
    QRadioButton* m_pMacro;
    QLineEdit* m_pClassName;
    QTreeWidget* m_pTree;
    std::unique_ptr<CCommonTask> m_pResult;
};
