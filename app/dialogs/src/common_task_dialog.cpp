#include "zontara/app/dialogs/common_task_dialog.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <map>

#include "zontara/app/shell/block_tree_fill.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/core/block_type.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/patch_macro.h"

ZTR_SOURCE_VERSION()

CCommonTaskDlg::CCommonTaskDlg(CDatatypeType* pDatatype, CLibraryTree* pCatalog,
                               const CCommonTask* pTask, QWidget* pParent)
    : QDialog(pParent),
      m_pDatatype(pDatatype),
      m_pCatalog(pCatalog),
      m_pName(new QLineEdit()),
      m_pDescription(new QLineEdit()),
      m_pBlock(new QRadioButton("Block")),
      m_pMacro(new QRadioButton("Macro")),
      m_pClassName(new QLineEdit()),
      m_pTree(new QTreeWidget()) {
    setWindowTitle(QString::fromUtf8(kTitle));
    auto* pForm = new QFormLayout(this);
    pForm->addRow("Name", m_pName);
    pForm->addRow("Description", m_pDescription);
    auto* pTypes = new QWidget();
    auto* pTypesLayout = new QHBoxLayout(pTypes);
    pTypesLayout->setContentsMargins(0, 0, 0, 0);
    pTypesLayout->addWidget(m_pBlock);
    pTypesLayout->addWidget(m_pMacro);
    // No type is chosen for a new task until the user picks one.
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pBlock);
    pGroup->addButton(m_pMacro);
    pForm->addRow("Type", pTypes);
    pForm->addRow("ClassName", m_pClassName);
    m_pTree->setHeaderHidden(true);
    pForm->addRow(m_pTree);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CCommonTaskDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CCommonTaskDlg::reject);
    pForm->addRow(pButtons);

    std::map<std::string, QTreeWidgetItem*> paths;
    if (m_pCatalog != nullptr) {
        CZontaraApp* pApp = CZontaraApp::Get();
        const bool bShowHidden = pApp != nullptr && pApp->GetSettings().m_bShowHiddenTreeObjs;
        CatalogTree::Fill(*m_pTree, *m_pCatalog, nullptr, bShowHidden, [&](QTreeWidgetItem* pItem) {
            if (CatalogTree::KindOf(pItem) != CatalogTree::EKind::Library) {
                paths[CatalogTree::ItemPath(pItem)] = pItem;
            }
        });
    }
    if (pTask != nullptr) {
        m_pName->setText(QString::fromStdString(pTask->GetShortName()));
        m_pDescription->setText(QString::fromStdString(pTask->GetLongName()));
        if (pTask->IsBlockTask()) {
            m_pBlock->setChecked(true);
            CBlockType* pType =
                m_pCatalog ? m_pCatalog->FindBlockType(pTask->GetBlockCLSID()) : nullptr;
            m_pClassName->setText(pType ? QString::fromStdString(pType->GetPath()) : QString());
        } else {
            m_pMacro->setChecked(true);
            m_pClassName->setText(QString::fromStdString(pTask->GetMacroPath()));
        }
        if (auto it = paths.find(m_pClassName->text().toStdString()); it != paths.end()) {
            m_pTree->setCurrentItem(it->second);
        }
    }
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* pItem) {
        if (pItem == nullptr || CatalogTree::KindOf(pItem) == CatalogTree::EKind::Library) {
            return;
        }
        (CatalogTree::KindOf(pItem) == CatalogTree::EKind::BlockType ? m_pBlock : m_pMacro)
            ->setChecked(true);
        m_pClassName->setText(QString::fromStdString(CatalogTree::ItemPath(pItem)));
    });
}

CCommonTaskDlg::~CCommonTaskDlg() = default;

std::unique_ptr<CCommonTask> CCommonTaskDlg::TakeResult() {
    return std::move(m_pResult);
}

void CCommonTaskDlg::Alert(const char* pszText) {
    QMessageBox::critical(this, windowTitle(), QString::fromUtf8(pszText));
}

bool CCommonTaskDlg::Confirm(const char* pszText) {
    return QMessageBox::warning(this, windowTitle(), QString::fromUtf8(pszText),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CCommonTaskDlg::accept() {
    const std::string strName = m_pName->text().toStdString();
    const std::string strDescription = m_pDescription->text().toStdString();
    const std::string strClass = m_pClassName->text().toStdString();
    if (strName.empty()) {
        Alert(kNoNameText);
        return;
    }
    if (strClass.empty()) {
        Alert(kNoClassText);
        return;
    }
    if (!m_pBlock->isChecked()) {
        // A task whose type was never chosen is a macro task.
        const bool bKnown =
            m_pCatalog != nullptr && m_pCatalog->FindMacroByPath(strClass) != nullptr;
        if (!bKnown && !Confirm(kNotMacroQuestion)) {
            return;
        }
        m_pResult = std::make_unique<CCommonTask>(m_pDatatype, strName, strDescription, strClass);
    } else {
        CBlockType* pType = m_pCatalog ? m_pCatalog->FindBlockTypeByPath(strClass) : nullptr;
        if (pType == nullptr) {
            Alert(kNoClassText);
            return;
        }
        m_pResult =
            std::make_unique<CCommonTask>(m_pDatatype, strName, strDescription, pType->GetCLSID());
    }
    QDialog::accept();
}
