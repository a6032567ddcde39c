// The options' Datatypes page: link colours and common tasks edited on working copies, written to
// the catalog only by OK.
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include "zontara/app/dialogs/common_task_dialog.h"
#include "zontara/app/dialogs/options_sheet.h"
#include "zontara/app/editor/flat_button.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0xC8C8C8;

}  // namespace

QWidget* COptionsSheet::MakeDatatypesPage() {
    auto* pPage = new QWidget();
    auto* pGrid = new QGridLayout(pPage);
    m_pDatatypes = new QListWidget();
    m_pDatatypes->setObjectName("ctl1012");
    m_pTasks = new QListWidget();
    m_pTasks->setObjectName("ctl1013");
    m_pColor = new CFlatButton("Color...");
    m_pColor->setObjectName("ctl1079");
    auto* pDefault = new QPushButton("Default Color");
    auto* pResetAll = new QPushButton("Reset All Defaults");
    auto* pAdd = new QPushButton("+");
    auto* pRemove = new QPushButton("-");
    auto* pUp = new QPushButton(QString::fromUtf8("\u25B2"));
    auto* pDown = new QPushButton(QString::fromUtf8("\u25BC"));
    for (QPushButton* pSmall : {pAdd, pRemove, pUp, pDown}) {
        pSmall->setFixedWidth(28);
    }
    pGrid->addWidget(new QLabel("Registered Datatypes"), 0, 0);
    pGrid->addWidget(new QLabel("Common Tasks"), 0, 2);
    pGrid->addWidget(m_pDatatypes, 1, 0, 4, 1);
    pGrid->addWidget(m_pColor, 1, 1);
    pGrid->addWidget(pDefault, 2, 1);
    pGrid->addWidget(pResetAll, 4, 1);
    pGrid->addWidget(m_pTasks, 1, 2, 4, 1);
    pGrid->addWidget(pAdd, 1, 3);
    pGrid->addWidget(pRemove, 2, 3);
    pGrid->addWidget(pUp, 3, 3);
    pGrid->addWidget(pDown, 4, 3);
    connect(m_pDatatypes, &QListWidget::currentRowChanged, this, [this](int nRow) {
        if (nRow >= 0) {
            ShowSelectedDatatype();
        }
    });
    connect(m_pColor, &QPushButton::clicked, this, [this] { PickColor(nullptr); });
    connect(pDefault, &QPushButton::clicked, this, [this] { DefaultColor(); });
    connect(pResetAll, &QPushButton::clicked, this, [this] { ResetAllDefaults(); });
    connect(pAdd, &QPushButton::clicked, this, [this] { AddTask(); });
    connect(pRemove, &QPushButton::clicked, this, [this] { RemoveTask(); });
    connect(pUp, &QPushButton::clicked, this, [this] { MoveTask(-1); });
    connect(pDown, &QPushButton::clicked, this, [this] { MoveTask(1); });
    connect(m_pTasks, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* pItem) { EditTask(m_pTasks->row(pItem)); });
    return pPage;
}

void COptionsSheet::StartDatatypesPage() {
    if (m_bDatatypesStarted || m_pCatalog == nullptr) {
        return;
    }
    m_bDatatypesStarted = true;
    m_pColor->SetColor(CFlatButton::kHotText, kWhite, false);
    m_pColor->SetColor(CFlatButton::kText, kGrey, false);
    m_pColor->SetColor(CFlatButton::kHotBack, 0, false);
    m_pColor->SetColor(CFlatButton::kBack, 0);
    for (POSITION pos = m_pCatalog->GetFirstDatatypePosition(); pos != nullptr;) {
        CDatatypeType* pDatatype = m_pCatalog->GetNextDatatype(pos);
        CDatatypeWork work;
        work.pDatatype = pDatatype;
        work.pCopy = std::make_unique<CDatatypeType>(pDatatype->GetCLSID(), pDatatype->GetName(),
                                                     m_pCatalog);
        work.pCopy->CopyFrom(*pDatatype);
        work.pendingColor = pDatatype->GetLinkColor();
        m_work.push_back(std::move(work));
        m_pDatatypes->addItem(QString::fromStdString(pDatatype->GetName()));
    }
    SelectDatatype(0);
}

void COptionsSheet::SelectDatatype(int nIndex) {
    StartDatatypesPage();
    if (nIndex >= 0 && nIndex < m_pDatatypes->count()) {
        m_pDatatypes->setCurrentRow(nIndex);
        ShowSelectedDatatype();
    }
}

CDatatypeWork* COptionsSheet::SelectedWork() {
    const int nRow = m_pDatatypes->currentRow();
    return nRow >= 0 && nRow < static_cast<int>(m_work.size())
               ? &m_work[static_cast<std::size_t>(nRow)]
               : nullptr;
}

void COptionsSheet::ShowSelectedDatatype() {
    const CDatatypeWork* pWork = SelectedWork();
    if (pWork == nullptr) {
        return;
    }
    const CDatatypeWork& work = *pWork;
    m_pColor->SetColor(CFlatButton::kHotBack, work.pendingColor, false);
    m_pColor->SetColor(CFlatButton::kBack, work.pendingColor);
    const int nTask = m_pTasks->currentRow();
    m_pTasks->clear();
    for (const CCommonTask* pTask : work.pCopy->GetCommonTasks()) {
        m_pTasks->addItem(QString::fromStdString(pTask->GetShortName()));
    }
    if (nTask >= 0 && nTask < m_pTasks->count()) {
        m_pTasks->setCurrentRow(nTask);
    }
}

void COptionsSheet::PickColor(const COLORREF* pChosen) {
    CDatatypeWork* pWork = SelectedWork();
    if (pWork == nullptr) {
        return;
    }
    CDatatypeWork& work = *pWork;
    COLORREF chosen = 0;
    if (pChosen != nullptr) {
        chosen = *pChosen;
    } else {
        for (int i = 0;
             i < static_cast<int>(m_customColors.size()) && i < QColorDialog::customCount(); ++i) {
            QColorDialog::setCustomColor(
                i, ztr::ToQColor(m_customColors[static_cast<std::size_t>(i)]));
        }
        // The dialog starts at the stored colour, not at a pending one.
        const QColor colour =
            QColorDialog::getColor(ztr::ToQColor(work.pDatatype->GetLinkColor()), this, QString());
        for (int i = 0;
             i < static_cast<int>(m_customColors.size()) && i < QColorDialog::customCount(); ++i) {
            m_customColors[static_cast<std::size_t>(i)] =
                CFlatButton::ToColorRef(QColorDialog::customColor(i));
        }
        if (!colour.isValid()) {
            return;
        }
        chosen = CFlatButton::ToColorRef(colour);
    }
    work.pendingColor = chosen;
    work.bColorChanged = true;
    work.bColorToDefault = false;
    ShowSelectedDatatype();
}

void COptionsSheet::DefaultColor() {
    CDatatypeWork* pWork = SelectedWork();
    if (pWork == nullptr) {
        return;
    }
    CDatatypeWork& work = *pWork;
    work.pendingColor = work.pDatatype->GetDefaultLinkColor();
    work.bColorChanged = true;
    work.bColorToDefault = true;
    ShowSelectedDatatype();
}

void COptionsSheet::ResetAllDefaults() {
    for (CDatatypeWork& work : m_work) {
        work.pendingColor = work.pDatatype->GetDefaultLinkColor();
        work.bColorChanged = work.bColorToDefault = true;
        work.bTasksChanged = work.bTasksToDefault = true;
        work.pCopy->ResetCommonTasks();
    }
    ShowSelectedDatatype();
}

void COptionsSheet::AddTask() {
    CDatatypeWork* pWork = SelectedWork();
    if (pWork == nullptr) {
        return;
    }
    CDatatypeWork& work = *pWork;
    CCommonTaskDlg dialog(work.pDatatype, m_pCatalog, nullptr, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    work.pCopy->AddCommonTask(dialog.TakeResult().release(), TRUE);
    work.bTasksChanged = true;
    work.bTasksToDefault = false;
    ShowSelectedDatatype();
}

void COptionsSheet::EditTask(int nTask) {
    CDatatypeWork* pWork = SelectedWork();
    if (pWork == nullptr) {
        return;
    }
    CDatatypeWork& work = *pWork;
    const auto& tasks = work.pCopy->GetCommonTasks();
    if (nTask < 0 || nTask >= static_cast<int>(tasks.size())) {
        return;
    }
    CCommonTaskDlg dialog(work.pDatatype, m_pCatalog, tasks[static_cast<std::size_t>(nTask)], this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    *tasks[static_cast<std::size_t>(nTask)] = *dialog.TakeResult();
    work.pCopy->SetTasksModified(TRUE);
    work.bTasksChanged = true;
    work.bTasksToDefault = false;
    ShowSelectedDatatype();
}

void COptionsSheet::RemoveTask() {
    CDatatypeWork* pWork = SelectedWork();
    const int nTask = m_pTasks->currentRow();
    if (pWork == nullptr || nTask < 0) {
        return;
    }
    CDatatypeWork& work = *pWork;
    work.pCopy->RemoveCommonTask(nTask);
    work.bTasksChanged = true;
    work.bTasksToDefault = false;
    ShowSelectedDatatype();
}

void COptionsSheet::MoveTask(int nDelta) {
    CDatatypeWork* pWork = SelectedWork();
    const int nTask = m_pTasks->currentRow();
    if (pWork == nullptr || nTask < 0) {
        return;
    }
    CDatatypeWork& work = *pWork;
    const int nTarget = nTask + (nDelta < 0 ? -1 : 1);
    if (nTarget < 0 || nTarget >= static_cast<int>(work.pCopy->GetCommonTasks().size())) {
        return;
    }
    work.pCopy->SwapCommonTasks(nTask, nTarget);
    work.bTasksChanged = true;
    work.bTasksToDefault = false;
    m_pTasks->setCurrentRow(nTarget);
    ShowSelectedDatatype();
}

void COptionsSheet::CommitDatatypes() {
    for (CDatatypeWork& work : m_work) {
        // Tasks first: copying the working copy also copies the colour it was made with.
        if (work.bTasksChanged) {
            if (work.bTasksToDefault) {
                work.pDatatype->ResetCommonTasks();
            } else {
                work.pDatatype->CopyFrom(*work.pCopy);
            }
        }
        if (work.bColorChanged) {
            if (work.bColorToDefault) {
                work.pDatatype->ResetLinkColor();
            } else {
                work.pDatatype->SetLinkColor(work.pendingColor);
            }
        }
    }
}
