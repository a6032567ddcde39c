// The wizard's list pages (parameters, inputs, outputs) and the dialogs that describe one entry
// each, kept apart from the sheet.
#pragma once

#include <QtWidgets/QDialog>
#include <QtWidgets/QWizardPage>

#include <string>
#include <vector>

#include "newlib/datatype_list.h"
#include "newlib/wizard_data.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace ztr::dialogs {

QWizardPage* MakeParamPage(ztr::newlib::CWizardData& data, QWidget* parent);
// The pin pages offer the datatypes of the library in `folder` too (read when a dialog opens), so
// that a block can carry the library's own datatypes before the library is built.
QWizardPage* MakeInputPage(ztr::newlib::CWizardData& data, const std::string& folder,
                           QWidget* parent);
QWizardPage* MakeOutputPage(ztr::newlib::CWizardData& data, const std::string& folder,
                            QWidget* parent);

// "Combo Items": the labels of a combo parameter, in insertion order.
class CComboItemsDlg : public QDialog {
public:
    explicit CComboItemsDlg(QWidget* parent);
    std::vector<std::string> labels;

private:
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
};

// "New Parameter": one parameter entry.
class CNewParamDlg : public QDialog {
public:
    CNewParamDlg(int number, QWidget* parent);
    ztr::newlib::CParamEntry Entry() const;

    QComboBox* type = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* minimum = nullptr;
    QLineEdit* maximum = nullptr;
    QLineEdit* defaultValue = nullptr;
    QCheckBox* hasMin = nullptr;
    QCheckBox* hasMax = nullptr;
    QCheckBox* exported = nullptr;
    QCheckBox* designTime = nullptr;
    QCheckBox* runTime = nullptr;
    QCheckBox* disabled = nullptr;
    std::vector<std::string> labels;

private:
    void OnType();
    void OnTimeFlag(QCheckBox* clicked);
};

// "New Input" and "New Output": a pin's name and datatype from the registered datatypes and those
// of the library in projectFolder.
class CNewPinDlg : public QDialog {
public:
    CNewPinDlg(bool output, QWidget* parent, const std::string& projectFolder = {});

    QLineEdit* name = nullptr;
    QComboBox* type = nullptr;
    QComboBox* interfaces = nullptr;
    QCheckBox* requiredForInit = nullptr;
    QCheckBox* requiredForExe = nullptr;
    QLineEdit* anyIndex = nullptr;
    QLineEdit* inPlaceIndex = nullptr;
    std::string clsid;
    std::string iid;

    void accept() override;

private:
    void OnType(int index);
    bool m_output;
    std::vector<ztr::newlib::CDatatypeChoice> m_choices;
};

}  // namespace ztr::dialogs
