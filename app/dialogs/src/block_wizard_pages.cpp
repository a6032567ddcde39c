#include "block_wizard_pages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <functional>

#include "newlib/project_datatypes.h"
#include "newlib/wizard_rules.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::dialogs {

namespace {

using ztr::newlib::CWizardData;

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// A list of entries with "Add..." and "Delete": the parameter, input and output pages. `add` runs
// the entry's dialog and gives the (name, type) shown, or nothing when no entry was added; `remove`
// drops the record's entry at an index; `count` is the record's count field.
class CListPage : public QWizardPage {
public:
    using Add = std::function<bool(QWidget*, std::string&, std::string&)>;
    using Remove = std::function<void(int)>;

    CListPage(const QString& title, const QString& nameHeader, std::string& count,
              std::function<std::size_t()> size, Add add, Remove remove, QWidget* parent)
        : QWizardPage(parent),
          m_count(count),
          m_size(std::move(size)),
          m_add(std::move(add)),
          m_remove(std::move(remove)) {
        setTitle(title);
        auto* layout = new QVBoxLayout(this);
        m_list = new QTreeWidget(this);
        m_list->setObjectName(QStringLiteral("list"));
        m_list->setRootIsDecorated(false);
        m_list->setHeaderLabels({nameHeader, QStringLiteral("Type")});
        m_list->setColumnWidth(0, 100);
        m_list->setColumnWidth(1, 100);
        m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_list);
        auto* row = new QHBoxLayout;
        m_delete = new QPushButton(QStringLiteral("Delete"), this);
        m_delete->setObjectName(QStringLiteral("delete"));
        m_delete->setEnabled(false);
        auto* addButton = new QPushButton(QStringLiteral("Add..."), this);
        addButton->setObjectName(QStringLiteral("add"));
        row->addStretch(1);
        row->addWidget(m_delete);
        row->addWidget(addButton);
        layout->addLayout(row);
        connect(addButton, &QPushButton::clicked, this, [this] {
            AddEntry();
            m_delete->setEnabled(true);  // also after a cancelled dialog
        });
        connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { AddEntry(); });
        connect(m_delete, &QPushButton::clicked, this, [this] {
            const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
            if (index < 0) {
                return;
            }
            delete m_list->takeTopLevelItem(index);
            m_remove(index);
            if (m_list->topLevelItemCount() == 0) {
                m_delete->setEnabled(false);
            }
        });
    }

    bool validatePage() override {
        m_count = std::to_string(m_size());
        return true;
    }

private:
    void AddEntry() {
        std::string name;
        std::string type;
        if (m_add(this, name, type)) {
            m_list->addTopLevelItem(
                new QTreeWidgetItem({QString::fromStdString(name), QString::fromStdString(type)}));
        }
    }

    std::string& m_count;
    std::function<std::size_t()> m_size;
    Add m_add;
    Remove m_remove;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_delete = nullptr;
};

}  // namespace

CComboItemsDlg::CComboItemsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Combo Items"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Insert the string for the combo param:"), this));
    auto* row = new QHBoxLayout;
    m_edit = new QLineEdit(this);
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete"), this);
    row->addWidget(m_edit);
    row->addWidget(add);
    row->addWidget(remove);
    layout->addLayout(row);
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    layout->addWidget(OkCancel(this));
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_edit->text().isEmpty()) {
            QMessageBox::information(this, windowTitle(), QStringLiteral("No String to Add"));
            return;
        }
        m_list->addItem(m_edit->text());
        labels.push_back(Text(m_edit));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (row >= 0) {
            delete m_list->takeItem(row);
            labels.erase(labels.begin() + row);
        }
    });
}

CNewParamDlg::CNewParamDlg(int number, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New Parameter"));
    auto* layout = new QFormLayout(this);
    type = new QComboBox(this);
    for (const ztr::newlib::CParamKind& kind : ztr::newlib::ParamKinds()) {
        type->addItem(QString::fromUtf8(kind.typeText));  // already in sorted order
    }
    type->setCurrentText(QStringLiteral("Integer"));
    name = new QLineEdit(QStringLiteral("parameter%1").arg(number), this);
    minimum = new QLineEdit(this);
    maximum = new QLineEdit(this);
    defaultValue = new QLineEdit(this);
    hasMin = new QCheckBox(QStringLiteral("Has Min"), this);
    hasMax = new QCheckBox(QStringLiteral("Has Max"), this);
    exported = new QCheckBox(QStringLiteral("Is exported by default"), this);
    designTime = new QCheckBox(QStringLiteral("Design-time"), this);
    runTime = new QCheckBox(QStringLiteral("Runtime"), this);
    disabled = new QCheckBox(QStringLiteral("Disabled"), this);
    designTime->setChecked(true);
    runTime->setChecked(true);
    minimum->setEnabled(false);
    maximum->setEnabled(false);
    layout->addRow(QStringLiteral("Type:"), type);
    layout->addRow(QStringLiteral("Name:"), name);
    layout->addRow(QStringLiteral("Min Value:"), minimum);
    layout->addRow(QString(), hasMin);
    layout->addRow(QStringLiteral("Max Value:"), maximum);
    layout->addRow(QString(), hasMax);
    layout->addRow(QStringLiteral("Default Value:"), defaultValue);
    for (QCheckBox* box : {exported, designTime, runTime, disabled}) {
        layout->addRow(QString(), box);
    }
    layout->addRow(OkCancel(this));
    connect(type, &QComboBox::activated, this, [this] { OnType(); });
    connect(hasMin, &QCheckBox::toggled, minimum, &QLineEdit::setEnabled);
    connect(hasMax, &QCheckBox::toggled, maximum, &QLineEdit::setEnabled);
    connect(designTime, &QCheckBox::clicked, this, [this] { OnTimeFlag(designTime); });
    connect(runTime, &QCheckBox::clicked, this, [this] { OnTimeFlag(runTime); });
}

void CNewParamDlg::OnType() {
    const QString text = type->currentText();
    if (text == QStringLiteral("Combo")) {
        CComboItemsDlg items(this);
        if (items.exec() == QDialog::Accepted) {
            labels = items.labels;
        }
    }
    const bool numeric = text == QStringLiteral("Integer") || text == QStringLiteral("Double");
    const bool command = text == QStringLiteral("Command");
    minimum->setEnabled(numeric && hasMin->isChecked());
    maximum->setEnabled(numeric && hasMax->isChecked());
    hasMin->setEnabled(numeric);
    hasMax->setEnabled(numeric);
    defaultValue->setEnabled(!command);
}

void CNewParamDlg::OnTimeFlag(QCheckBox* clicked) {
    if (!designTime->isChecked() && !runTime->isChecked()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Invalid Selection"));
        clicked->setChecked(true);
    }
}

ztr::newlib::CParamEntry CNewParamDlg::Entry() const {
    const ztr::newlib::CParamKind* kind =
        ztr::newlib::FindParamKind(type->currentText().toStdString());
    const ztr::newlib::CParamTicks ticks{exported->isChecked(),
                                         designTime->isChecked(),
                                         runTime->isChecked(),
                                         hasMin->isEnabled() && hasMin->isChecked(),
                                         hasMax->isEnabled() && hasMax->isChecked(),
                                         disabled->isChecked()};
    const std::vector<std::string> kept =
        type->currentText() == QStringLiteral("Combo") ? labels : std::vector<std::string>{};
    return ztr::newlib::MakeParamEntry(*kind, Text(name), Text(defaultValue), ticks, Text(minimum),
                                       Text(maximum), kept);
}

CNewPinDlg::CNewPinDlg(bool output, QWidget* parent, const std::string& projectFolder)
    : QDialog(parent),
      m_output(output),
      m_choices(ztr::newlib::WithProjectDatatypes(ztr::newlib::ListDatatypes(),
                                                  ztr::newlib::ProjectDatatypes(projectFolder))) {
    setWindowTitle(output ? QStringLiteral("New Output") : QStringLiteral("New Input"));
    auto* layout = new QFormLayout(this);
    name = new QLineEdit(this);
    type = new QComboBox(this);
    interfaces = new QComboBox(this);
    layout->addRow(output ? QStringLiteral("Insert the Output name:")
                          : QStringLiteral("Insert the Input name:"),
                   name);
    layout->addRow(output ? QStringLiteral("Select the type of output:")
                          : QStringLiteral("Select the type of input"),
                   type);
    layout->addRow(QStringLiteral("Select the Interface:"), interfaces);
    if (output) {
        anyIndex = new QLineEdit(QStringLiteral("-1"), this);
        inPlaceIndex = new QLineEdit(QStringLiteral("-1"), this);
        layout->addRow(QStringLiteral("Any Index"), anyIndex);
        layout->addRow(QStringLiteral("In-place Index"), inPlaceIndex);
    } else {
        requiredForInit = new QCheckBox(QStringLiteral("Required for Init"), this);
        requiredForExe = new QCheckBox(QStringLiteral("Required for Exe"), this);
        requiredForInit->setChecked(true);
        layout->addRow(QString(), requiredForInit);
        layout->addRow(QString(), requiredForExe);
    }
    layout->addRow(OkCancel(this));
    for (const ztr::newlib::CDatatypeChoice& choice : m_choices) {
        type->addItem(QString::fromStdString(choice.name));
    }
    connect(type, &QComboBox::currentIndexChanged, this, [this](int index) { OnType(index); });
    connect(interfaces, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            iid = interfaces->itemData(index).toString().toStdString();
        }
    });
    // The first registered datatype.
    type->setCurrentIndex(m_choices.size() > 1 ? 1 : 0);
    OnType(type->currentIndex());
}

void CNewPinDlg::OnType(int index) {
    if (index < 0 || index >= static_cast<int>(m_choices.size())) {
        return;
    }
    const ztr::newlib::CDatatypeChoice& choice = m_choices[static_cast<std::size_t>(index)];
    clsid = choice.clsid;
    interfaces->clear();
    for (const auto& [id, text] : choice.interfaces) {
        interfaces->addItem(QString::fromStdString(text), QString::fromStdString(id));
    }
    // Any datatype takes the general interface; an input then has nothing to choose.
    interfaces->setEnabled(index != 0 || m_output);
    if (index == 0) {
        iid = ztr::newlib::kGeneralDatatypeIid;
    } else {
        const auto [first, text] = ztr::newlib::PinInterface(choice);
        interfaces->setCurrentIndex(interfaces->findData(QString::fromStdString(first)));
        iid = first;
    }
}

void CNewPinDlg::accept() {
    name->setText(QString::fromStdString(ztr::newlib::BlanksToUnderscores(Text(name))));
    if (name->text().isEmpty() || clsid.empty() || iid.empty() ||
        (m_output && (anyIndex->text().isEmpty() || inPlaceIndex->text().isEmpty()))) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Invalid Value!"));
        return;
    }
    if (m_output && anyIndex->text() != QStringLiteral("-1") &&
        inPlaceIndex->text() != QStringLiteral("-1") && anyIndex->text() != inPlaceIndex->text()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Any index and Inplace index are different!"));
        return;
    }
    if (m_output && inPlaceIndex->text() != QStringLiteral("-1")) {
        clsid = ztr::newlib::kNullClassId;
    }
    QDialog::accept();
}

QWizardPage* MakeParamPage(CWizardData& data, QWidget* parent) {
    return new CListPage(
        QStringLiteral("Insert the params of the block"), QStringLiteral("Name"), data.paramCount,
        [&data] { return data.params.size(); },
        [&data](QWidget* owner, std::string& name, std::string& type) {
            CNewParamDlg dialog(static_cast<int>(data.params.size()) + 1, owner);
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
            data.params.push_back(dialog.Entry());
            name = data.params.back().name;
            type = data.params.back().kind;
            return true;
        },
        [&data](int index) { data.params.erase(data.params.begin() + index); }, parent);
}

QWizardPage* MakeInputPage(CWizardData& data, const std::string& folder, QWidget* parent) {
    return new CListPage(
        QStringLiteral("Insert the inputs of the block"), QStringLiteral("Input Name"),
        data.inputCount, [&data] { return data.inputs.size(); },
        [&data, &folder](QWidget* owner, std::string& name, std::string& type) {
            CNewPinDlg dialog(false, owner, folder);
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
            data.inputs.push_back(
                {Text(dialog.name), dialog.clsid, dialog.type->currentText().toStdString(),
                 dialog.iid, dialog.interfaces->currentText().toStdString(),
                 ztr::newlib::InputFlagExpression(dialog.requiredForInit->isChecked(),
                                                  dialog.requiredForExe->isChecked())});
            name = data.inputs.back().name;
            type = data.inputs.back().datatypeName;
            return true;
        },
        [&data](int index) { data.inputs.erase(data.inputs.begin() + index); }, parent);
}

QWizardPage* MakeOutputPage(CWizardData& data, const std::string& folder, QWidget* parent) {
    return new CListPage(
        QStringLiteral("Insert the outputs of the block"), QStringLiteral("Output Name"),
        data.outputCount, [&data] { return data.outputs.size(); },
        [&data, &folder](QWidget* owner, std::string& name, std::string& type) {
            CNewPinDlg dialog(true, owner, folder);
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
            ztr::newlib::COutputEntry output{Text(dialog.name),
                                             dialog.clsid,
                                             dialog.type->currentText().toStdString(),
                                             dialog.iid,
                                             dialog.interfaces->currentText().toStdString(),
                                             Text(dialog.inPlaceIndex),
                                             Text(dialog.anyIndex)};
            const std::string refused = ztr::newlib::ApplyOutputIndices(data, output);
            if (!refused.empty()) {
                QMessageBox::warning(owner, owner->window()->windowTitle(),
                                     QString::fromStdString(refused));
                return false;
            }
            data.outputs.push_back(output);
            name = output.name;
            type = output.datatypeName;
            return true;
        },
        [&data](int index) { data.outputs.erase(data.outputs.begin() + index); }, parent);
}

}  // namespace ztr::dialogs
