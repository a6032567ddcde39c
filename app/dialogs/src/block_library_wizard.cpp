#include "zontara/app/dialogs/block_library_wizard.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWizardPage>

#include <filesystem>
#include <string>
#include <vector>

#include "block_wizard_pages.h"
#include "newlib/block_generator.h"
#include "newlib/datatype_generator.h"
#include "newlib/wizard_rules.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::dialogs {

namespace {

using ztr::newlib::CWizardData;

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

class CStartPage : public QWizardPage {
public:
    CStartPage(CWizardData& data, QWidget* parent) : QWizardPage(parent), m_data(data) {
        setTitle(QStringLiteral("Welcome to the Zontara Component Wizard"));
        setSubTitle(QStringLiteral("Type of component"));
        auto* layout = new QFormLayout(this);
        m_block = new QRadioButton(QStringLiteral("Block"), this);
        m_block->setObjectName(QStringLiteral("block"));
        auto* datatype = new QRadioButton(QStringLiteral("Datatype"), this);
        datatype->setObjectName(QStringLiteral("datatype"));
        m_block->setChecked(true);
        auto* kinds = new QVBoxLayout;
        kinds->addWidget(m_block);
        kinds->addWidget(datatype);
        layout->addRow(QStringLiteral("Select the Zontara Object:"), kinds);
        m_name = new QLineEdit(QStringLiteral("My Block"), this);
        m_name->setObjectName(QStringLiteral("name"));
        layout->addRow(QStringLiteral("Name of Block/Datatype:"), m_name);
        m_folder = new QLineEdit(this);
        m_folder->setObjectName(QStringLiteral("folder"));
        layout->addRow(QStringLiteral("Library folder:"), m_folder);
        m_why = new QLabel(this);
        m_why->setWordWrap(true);
        layout->addRow(m_why);
        connect(m_name, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
        connect(m_folder, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }

    // The name must still name a class once the wizard's characters are removed, and the folder
    // must be a new one or a library made here.
    bool isComplete() const override {
        const std::string name = ztr::newlib::SanitizeComponentName(Text(m_name));
        std::string why;
        if (!ztr::newlib::IsIdentifier(name)) {
            why = "The name does not make a class name.";
        } else if (m_folder->text().isEmpty()) {
            why = "Name the library's folder.";
        } else if (std::filesystem::exists(Text(m_folder)) &&
                   ztr::newlib::ReadProjectName(Text(m_folder)).empty()) {
            why = "The folder exists and is no block library.";
        }
        m_why->setText(QString::fromStdString(why));
        return why.empty();
    }

    bool validatePage() override {
        m_data.isDatatype = m_block->isChecked() ? 0 : 1;
        m_data.name = ztr::newlib::SanitizeComponentName(Text(m_name));
        m_data.nameU = ztr::newlib::UpperCase(m_data.name);
        m_folderPath = Text(m_folder);
        const std::string existing = ztr::newlib::ReadProjectName(m_folderPath);
        m_data.projectName =
            !existing.empty() ? existing : std::filesystem::path(m_folderPath).filename().string();
        m_data.libraries = m_data.projectName;
        return true;
    }

    std::string m_folderPath;

private:
    CWizardData& m_data;
    QRadioButton* m_block = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_folder = nullptr;
    QLabel* m_why = nullptr;
};

class CVendorPage : public QWizardPage {
public:
    CVendorPage(CWizardData& data, QWidget* parent) : QWizardPage(parent), m_data(data) {
        setTitle(QStringLiteral("Insert the Vendor Name and the Version of the block/datatype"));
        setSubTitle(QStringLiteral("Vendor & Version"));
        auto* layout = new QFormLayout(this);
        m_company = new QLineEdit(QStringLiteral("Insert here your Company ID"), this);
        m_company->setObjectName(QStringLiteral("company"));
        m_version = new QLineEdit(QStringLiteral("1.0"), this);
        m_version->setObjectName(QStringLiteral("version"));
        layout->addRow(QStringLiteral("Company ID:"), m_company);
        layout->addRow(QStringLiteral("Version :"), m_version);
        connect(m_company, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
        connect(m_version, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }
    bool isComplete() const override {
        return !m_company->text().isEmpty() && !m_version->text().isEmpty();
    }
    bool validatePage() override {
        m_data.company = ztr::newlib::BlanksToUnderscores(Text(m_company));
        m_data.version = Text(m_version);
        return true;
    }

private:
    CWizardData& m_data;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_version = nullptr;
};

class CLibraryPage : public QWizardPage {
public:
    CLibraryPage(CWizardData& data, QWidget* parent) : QWizardPage(parent), m_data(data) {
        setTitle(QStringLiteral("Insert some library where you can find the block or datatype"));
        setSubTitle(QStringLiteral("Library Name"));
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QStringLiteral("library"));
        auto* add = new QPushButton(QStringLiteral("Add"), this);
        add->setObjectName(QStringLiteral("add"));
        auto* remove = new QPushButton(QStringLiteral("Delete"), this);
        remove->setObjectName(QStringLiteral("delete"));
        row->addWidget(new QLabel(QStringLiteral("Library Name:"), this));
        row->addWidget(m_edit);
        row->addWidget(add);
        row->addWidget(remove);
        layout->addLayout(row);
        m_list = new QListWidget(this);
        m_list->setSortingEnabled(true);
        layout->addWidget(m_list);
        connect(add, &QPushButton::clicked, this, [this] {
            m_list->addItem(m_edit->text());  // an empty text too: an empty path
            emit completeChanged();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            delete m_list->currentItem();
            emit completeChanged();
        });
    }
    void initializePage() override {
        if (!m_filled) {
            m_list->addItem(QString::fromStdString(m_data.libraries));
            m_filled = true;
        }
    }
    bool isComplete() const override { return m_list->count() > 0; }
    // A datatype has no block pages: it goes straight to Finish (and Back from there returns here).
    int nextId() const override {
        return m_data.isDatatype == 1 ? CBlockLibraryWizard::kFinish
                                      : CBlockLibraryWizard::kDescription;
    }
    bool validatePage() override {
        std::vector<std::string> entries;
        for (int i = 0; i < m_list->count(); ++i) {
            entries.push_back(m_list->item(i)->text().toStdString());
        }
        m_data.libraries = ztr::newlib::JoinLibraries(entries);
        return true;
    }

private:
    CWizardData& m_data;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
    bool m_filled = false;
};

class CDescriptionPage : public QWizardPage {
public:
    CDescriptionPage(CWizardData& data, QWidget* parent) : QWizardPage(parent), m_data(data) {
        setTitle(QStringLiteral("Block information"));
        setSubTitle(QStringLiteral("Insert the basic information of the block"));
        auto* layout = new QFormLayout(this);
        m_instances = new QLineEdit(this);
        m_instances->setObjectName(QStringLiteral("instances"));
        layout->addRow(QStringLiteral("Max Number Instances:"), m_instances);
        m_kinds = new QButtonGroup(this);
        auto* kinds = new QHBoxLayout;
        const char* labels[] = {"Passive", "On Event", "Polling"};
        for (int i = 0; i < 3; ++i) {
            auto* button = new QRadioButton(QString::fromUtf8(labels[i]), this);
            m_kinds->addButton(button, i);
            kinds->addWidget(button);
        }
        layout->addRow(QStringLiteral("Type of Block"), kinds);
        m_description = new QPlainTextEdit(this);
        layout->addRow(QStringLiteral("Block Description"), m_description);
        connect(m_instances, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }
    // The count goes into the source as a number.
    bool isComplete() const override {
        const std::string text = Text(m_instances);
        return text.empty() || text.find_first_not_of("0123456789") == std::string::npos;
    }
    bool validatePage() override {
        m_data.maxInstances = m_instances->text().isEmpty() ? "0" : Text(m_instances);
        m_data.description = m_description->toPlainText().toStdString();
        m_data.blockType = m_kinds->checkedId();
        return true;
    }

private:
    CWizardData& m_data;
    QLineEdit* m_instances = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QPlainTextEdit* m_description = nullptr;
};

class CDrawPage : public QWizardPage {
public:
    CDrawPage(CWizardData& data, QWidget* parent) : QWizardPage(parent), m_data(data) {
        setTitle(QStringLiteral("Visual Block Information"));
        setSubTitle(QStringLiteral("Insert the visual information of the block"));
        auto* layout = new QFormLayout(this);
        m_icons = new QLineEdit(this);
        m_icons->setObjectName(QStringLiteral("icons"));
        layout->addRow(QStringLiteral("Number of icons:"), m_icons);
        m_ownerDrawn = new QCheckBox(QStringLiteral("Owner Drawn"), this);
        m_width = new QLineEdit(this);
        m_height = new QLineEdit(this);
        layout->addRow(m_ownerDrawn);
        layout->addRow(QStringLiteral("Width"), m_width);
        layout->addRow(QStringLiteral("Height"), m_height);
        m_custom = new QCheckBox(QStringLiteral("Has A Custom Dialog"), this);
        layout->addRow(m_custom);
        connect(m_icons, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }
    bool isComplete() const override {
        const std::string text = Text(m_icons);
        return text.empty() ||
               (text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos);
    }
    bool validatePage() override {
        m_data.iconCount = m_icons->text().isEmpty() ? "0" : Text(m_icons);
        if (!m_width->text().isEmpty()) {
            m_data.width = Text(m_width);
        }
        if (!m_height->text().isEmpty()) {
            m_data.height = Text(m_height);
        }
        // Characters, not one-character literals: GCC 12 at -O3 takes the literal's copy for an
        // overlapping one (a false -Wrestrict).
        m_data.customDialog = m_custom->isChecked() ? '1' : '0';
        m_data.ownerDrawn = m_ownerDrawn->isChecked() ? '1' : '0';
        return true;
    }

private:
    CWizardData& m_data;
    QLineEdit* m_icons = nullptr;
    QCheckBox* m_ownerDrawn = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QCheckBox* m_custom = nullptr;
};

class CFinishPage : public QWizardPage {
public:
    CFinishPage(CWizardData& data, const CStartPage& start, QWidget* parent)
        : QWizardPage(parent), m_data(data), m_start(start) {
        setTitle(QStringLiteral("Finish"));
        setSubTitle(QStringLiteral("The Zontara Block Wizard End"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QStringLiteral("Press Finish to Create your new component"), this));
    }
    // Finish writes the block or the datatype; a refusal keeps the wizard open on this page.
    bool validatePage() override {
        m_data.finished = 1;
        const ztr::newlib::CGenerated result = ztr::newlib::GenerateComponent(
            m_data, m_start.m_folderPath, ztr::newlib::DefaultSdkFolder());
        if (!result.error.empty()) {
            m_data.finished = 0;
            QMessageBox::warning(this, wizard()->windowTitle(),
                                 QString::fromStdString(result.error));
            return false;
        }
        return true;
    }

private:
    CWizardData& m_data;
    const CStartPage& m_start;
};

}  // namespace

CBlockLibraryWizard::CBlockLibraryWizard(QWidget* parent) : QWizard(parent) {
    setWindowTitle(QStringLiteral("Zontara Component Creator"));
    setWizardStyle(QWizard::ModernStyle);
    m_data.Reset();
    auto* start = new CStartPage(m_data, this);
    setPage(kStart, start);
    setPage(kVendor, new CVendorPage(m_data, this));
    setPage(kLibrary, new CLibraryPage(m_data, this));
    setPage(kDescription, new CDescriptionPage(m_data, this));
    setPage(kParams, MakeParamPage(m_data, this));
    setPage(kInputs, MakeInputPage(m_data, start->m_folderPath, this));
    setPage(kOutputs, MakeOutputPage(m_data, start->m_folderPath, this));
    setPage(kDraw, new CDrawPage(m_data, this));
    setPage(kFinish, new CFinishPage(m_data, *start, this));
}

void AddBlockLibraryWizardCommand(QWidget& frame, std::span<QMenu* const> frameMenus,
                                  std::span<QMenu* const> patchMenus) {
    auto* action = new QAction(QStringLiteral("New &Block Library..."), &frame);
    action->setObjectName(QString::fromUtf8(kNewBlockLibraryCommand));
    QObject::connect(action, &QAction::triggered, &frame, [&frame] {
        auto* wizard = new CBlockLibraryWizard(&frame);
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        wizard->open();
    });
    for (std::span<QMenu* const> menus : {frameMenus, patchMenus}) {
        for (QMenu* menu : menus) {
            if (menu->title() == QStringLiteral("&Tools")) {
                menu->addSeparator();
                menu->addAction(action);
            }
        }
    }
}

}  // namespace ztr::dialogs
