#include "zontara/app/dialogs/param_grid.h"

#include <QtCore/QMetaObject>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/dialogs/file_name_edit.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/editor/param_export_edit.h"
#include "zontara/app/editor/typed_text.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/param_texts.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kDescriptionRole = Qt::UserRole + 1;

// The C library's white space, whatever the process locale.
bool IsCSpace(char ch) {
    return std::strchr(" \t\n\v\f\r", ch) != nullptr && ch != '\0';
}

// Leading white space and one '+' go, as the C library's number parsers skip them.
std::string_view NumberText(const std::string& text) {
    std::string_view rest(text);
    while (!rest.empty() && IsCSpace(rest.front()))
        rest.remove_prefix(1);
    if (rest.size() > 1 && rest.front() == '+' && rest[1] != '-' && rest[1] != '+')
        rest.remove_prefix(1);
    return rest;
}

QTreeWidgetItem* MakeRoot(QTreeWidget* pTree, const char* pszName, const char* pszDescription) {
    auto* pItem = new QTreeWidgetItem(pTree, QStringList{QString::fromLatin1(pszName)});
    pItem->setData(0, kDescriptionRole, QString::fromLatin1(pszDescription));
    pItem->setFirstColumnSpanned(true);
    QFont font = pItem->font(0);
    font.setBold(true);
    pItem->setFont(0, font);
    pItem->setExpanded(true);
    return pItem;
}

}  // namespace

std::string DescribeParam(const ZTR_PARAM_INFO& info) {
    std::string text = "   Type: ";
    const bool bHasMin = (info.dwFlags & ZTRP_HASMIN_FLAG) != 0;
    const bool bHasMax = (info.dwFlags & ZTRP_HASMAX_FLAG) != 0;
    auto integerBound = [](double dBound) {
        return std::to_string(static_cast<long long>(std::trunc(dBound)));
    };
    // The bounds appended piece by piece: GCC 12 at -O3 takes a literal put before a temporary
    // string for an overlapping copy (a false -Wrestrict).
    auto bounds = [&](auto format) {
        if (bHasMin) {
            text += '[';
            text += format(info.dMin);
            text += ", ";
        } else {
            text += "(-inf, ";
        }
        if (bHasMax) {
            text += format(info.dMax);
            text += ']';
        } else {
            text += "+inf)";
        }
    };
    switch (info.type) {
        case ZTRP_INTEGER_PARAM:
            text += "Integer;  Bounds: ";
            bounds(integerBound);
            break;
        case ZTRP_DOUBLE_PARAM:
            text += "Double;  Bounds: ";
            bounds([](double dBound) { return ztr::FormatG(dBound); });
            break;
        case ZTRP_BOOLEAN_PARAM:
            text += "Boolean";
            break;
        case ZTRP_COMBO_PARAM:
            text += "Combo;   Items: ";
            text += std::to_string(info.iNumOptions);
            break;
        case ZTRP_STRING_PARAM:
            text += "String";
            break;
        case ZTRP_COMMAND_PARAM:
            text += "Command";
            break;
        case ZTRP_FILE_PARAM:
            text += "FileName";
            break;
        default:
            return "Invalid!";
    }
    text += "\n   Flags: ";
    if ((info.dwFlags & ZTRP_DESIGNTIME_FLAG) != 0)
        text += "DesignTime; ";
    if ((info.dwFlags & ZTRP_RUNTIME_FLAG) != 0)
        text += "RunTime; ";
    if ((info.dwFlags & ZTRP_DISABLED_FLAG) != 0)
        text += "Disabled; ";
    return text;
}

ParamPropTree::ParamPropTree(CBlockDlg& owner, QWidget* pParent)
    : QWidget(pParent),
      m_owner(owner),
      m_pBlockView(owner.GetOwner()),
      m_pTree(new QTreeWidget),
      m_pDescription(new QLabel) {
    setObjectName(QString::number(kControlId));
    m_pTree->setColumnCount(2);
    m_pTree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    m_pTree->setRootIsDecorated(true);
    // The user moves the border between names and values; values take what is left.
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_pTree->header()->setStretchLastSection(true);
    m_pTree->setColumnWidth(0, 120);
    m_pDescription->setWordWrap(true);
    m_pDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_pDescription->setFrameShape(QFrame::StyledPanel);
    m_pDescription->setMinimumHeight(40);
    auto* pSplitter = new QSplitter(Qt::Vertical);
    pSplitter->addWidget(m_pTree);
    pSplitter->addWidget(m_pDescription);
    pSplitter->setStretchFactor(0, 4);
    pSplitter->setStretchFactor(1, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pSplitter);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* pItem) {
        m_pDescription->setText(pItem != nullptr ? pItem->data(0, kDescriptionRole).toString()
                                                 : QString());
    });
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* pItem, int) {
        if (!m_bFilling && pItem != nullptr && pItem->parent() == m_pExportedRoot)
            OnCheckClick();
    });
}

void ParamPropTree::BuildTree() {
    m_bFilling = true;
    m_pTree->clear();
    m_items.clear();
    m_editors.clear();
    m_exportItems.clear();
    m_pParamsRoot = MakeRoot(m_pTree, "Params", "Parameters declared by the block");
    m_pExtendedRoot = MakeRoot(m_pTree, "Extended Params", "System block parameters");
    m_pExportedRoot = MakeRoot(m_pTree, "Exported Params",
                               "Exported parameters list. Check a param to export it");
    CBlockInstance* pInstance = m_pBlockView->GetBlockInstance();
    const int nTotal = pInstance != nullptr ? pInstance->GetNumParams() + kNumSystemParams : 0;
    m_items.assign(static_cast<size_t>(nTotal), nullptr);
    m_editors.assign(static_cast<size_t>(nTotal), nullptr);
    m_changed.assign(static_cast<size_t>(nTotal), 0);
    for (int ID = 0; ID < nTotal; ++ID) {
        const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(ID);
        if (pInfo == nullptr)
            continue;
        AddParamItem(ID, *pInfo);
        if ((pInfo->dwFlags & ZTRP_RUNTIME_FLAG) != 0) {
            auto* pCheck = new QTreeWidgetItem(m_pExportedRoot);
            pCheck->setText(0, QString::fromUtf8(pInfo->pchName != nullptr ? pInfo->pchName : ""));
            pCheck->setData(0, kDescriptionRole, QString::fromStdString(DescribeParam(*pInfo)));
            pCheck->setFlags(pCheck->flags() | Qt::ItemIsUserCheckable);
            pCheck->setCheckState(
                0, m_pBlockView->GetExportedPosition(ID) != -1 ? Qt::Checked : Qt::Unchecked);
            m_exportItems.push_back(ExportEntry{pCheck, ID});
        }
        UpdateParam(ID);
        m_changed[static_cast<size_t>(ID)] = 0;
    }
    m_pTree->setColumnWidth(0, GetNameColumnWidth());
    m_bFilling = false;
}

int ParamPropTree::GetNameColumnWidth() const {
    const QFontMetrics metrics(m_pTree->font());
    // Room for the branch mark and the item's margins, and for the check box of an export item.
    const int nMargins = 2 * m_pTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int nCheck = m_pTree->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    int nWidth = 0;
    for (int nRoot = 0; nRoot < m_pTree->topLevelItemCount(); ++nRoot) {
        const QTreeWidgetItem* pRoot = m_pTree->topLevelItem(nRoot);
        nWidth =
            std::max(nWidth, m_pTree->indentation() + metrics.horizontalAdvance(pRoot->text(0)));
        for (int nChild = 0; nChild < pRoot->childCount(); ++nChild) {
            const QTreeWidgetItem* pItem = pRoot->child(nChild);
            const int nItemWidth = 2 * m_pTree->indentation() +
                                   metrics.horizontalAdvance(pItem->text(0)) +
                                   ((pItem->flags() & Qt::ItemIsUserCheckable) != 0 ? nCheck : 0);
            nWidth = std::max(nWidth, nItemWidth);
        }
    }
    return nWidth + nMargins;
}

QSize ParamPropTree::sizeHint() const {
    constexpr int kValueWidth = 160;
    constexpr int kRowHeight = 22;
    int nRows = m_pTree->topLevelItemCount();
    for (int nRoot = 0; nRoot < m_pTree->topLevelItemCount(); ++nRoot) {
        if (m_pTree->topLevelItem(nRoot)->isExpanded())
            nRows += m_pTree->topLevelItem(nRoot)->childCount();
    }
    const int nFrame = 2 * m_pTree->frameWidth();
    const int nHeader = m_pTree->header()->sizeHint().height();
    return QSize(GetNameColumnWidth() + kValueWidth + nFrame +
                     m_pTree->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                 nHeader + nRows * kRowHeight + nFrame + 2 * m_pDescription->minimumHeight());
}

void ParamPropTree::AddParamItem(int nParamID, const ZTR_PARAM_INFO& info) {
    if (info.type < ZTRP_INTEGER_PARAM || info.type > ZTRP_FILE_PARAM)
        return;
    const bool bDeclared = nParamID < m_pBlockView->GetBlockInstance()->GetNumParams();
    auto* pItem = new QTreeWidgetItem(bDeclared ? m_pParamsRoot : m_pExtendedRoot);
    pItem->setText(0, QString::fromStdString(FormatParamName(info)));
    pItem->setData(0, kDescriptionRole, QString::fromStdString(DescribeParam(info)));
    // Rows tall enough for the editors' own frames and the file button's dots.
    pItem->setSizeHint(0, QSize(0, 22));
    m_items[static_cast<size_t>(nParamID)] = pItem;
    QWidget* pEditor = MakeEditor(nParamID, info);
    m_editors[static_cast<size_t>(nParamID)] = pEditor;
    m_pTree->setItemWidget(pItem, 1, pEditor);
}

QWidget* ParamPropTree::MakeEditor(int nParamID, const ZTR_PARAM_INFO& info) {
    const QString name = QString::fromUtf8(info.pchName != nullptr ? info.pchName : "");
    // Clicking an editor makes its item current, so the description follows.
    auto selectItem = [this, nParamID] {
        m_pTree->setCurrentItem(m_items[static_cast<size_t>(nParamID)]);
    };
    switch (info.type) {
        case ZTRP_BOOLEAN_PARAM:
        case ZTRP_COMBO_PARAM: {
            auto* pCombo = new QComboBox;
            if (info.type == ZTRP_BOOLEAN_PARAM) {
                // The true/false list, sorted.
                pCombo->addItem(QStringLiteral("False"), 0);
                pCombo->addItem(QStringLiteral("True"), 1);
            } else {
                for (int k = 0; k < info.iNumOptions; ++k) {
                    const char* pszOption = info.pOptions != nullptr ? info.pOptions[k] : nullptr;
                    pCombo->addItem(ztr::AnsiToQString(pszOption != nullptr ? pszOption : ""), k);
                }
            }
            connect(pCombo, &QComboBox::activated, this, [this, nParamID, selectItem] {
                selectItem();
                // Applied once the list has closed and the combo is done with the event.
                QMetaObject::invokeMethod(
                    this, [this, nParamID] { OnApplyChoice(nParamID); }, Qt::QueuedConnection);
            });
            return pCombo;
        }
        case ZTRP_COMMAND_PARAM: {
            auto* pButton = new QPushButton(name);
            // clicked comes only when the press ends over the button.
            connect(pButton, &QPushButton::clicked, this, [this, nParamID, selectItem] {
                selectItem();
                OnItemButtonClick(nParamID);
            });
            return pButton;
        }
        case ZTRP_FILE_PARAM: {
            auto* pEdit = new CZtrFileEdit;
            pEdit->SetFlags(FILEEDIT_OPEN);
            if (info.pchUnit != nullptr && info.pchUnit[0] != '\0')
                pEdit->SetFilter(info.pchUnit);
            pEdit->setFrame(false);
            connect(pEdit, &QLineEdit::textEdited, this,
                    [this, nParamID] { OnItemChanged(nParamID); });
            pEdit->installEventFilter(this);
            return pEdit;
        }
        default: {
            auto* pEdit = new QLineEdit;
            pEdit->setFrame(false);
            connect(pEdit, &QLineEdit::textEdited, this,
                    [this, nParamID] { OnItemChanged(nParamID); });
            pEdit->installEventFilter(this);
            return pEdit;
        }
    }
}

bool ParamPropTree::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) &&
            qobject_cast<QLineEdit*>(pWatched) != nullptr) {
            // Enter ends the edit as a click elsewhere does: the value waits for Apply, and the
            // key never reaches the dialog's default button.
            m_pTree->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

QTreeWidgetItem* ParamPropTree::GetParamItem(int nParamID) const {
    if (nParamID < 0 || static_cast<size_t>(nParamID) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(nParamID)];
}

QWidget* ParamPropTree::GetEditor(int nParamID) const {
    if (nParamID < 0 || static_cast<size_t>(nParamID) >= m_editors.size())
        return nullptr;
    return m_editors[static_cast<size_t>(nParamID)];
}

QTreeWidgetItem* ParamPropTree::GetExportItem(int nParamID) const {
    for (const ExportEntry& entry : m_exportItems) {
        if (entry.nParamID == nParamID)
            return entry.pItem;
    }
    return nullptr;
}

BOOL ParamPropTree::IsChanged(int nParamID) const {
    if (nParamID < 0 || static_cast<size_t>(nParamID) >= m_changed.size())
        return FALSE;
    return m_changed[static_cast<size_t>(nParamID)] != 0 ? TRUE : FALSE;
}

QString ParamPropTree::GetDescriptionText() const {
    return m_pDescription->text();
}

void ParamPropTree::UpdateParam(int nParamID) {
    QTreeWidgetItem* pItem = GetParamItem(nParamID);
    CBlockInstance* pInstance = m_pBlockView->GetBlockInstance();
    if (pItem == nullptr || pInstance == nullptr)
        return;
    const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(nParamID);
    if (pInfo == nullptr)
        return;
    pItem->setText(0, QString::fromStdString(FormatParamName(*pInfo)));
    if (pInfo->type == ZTRP_COMMAND_PARAM)
        return;
    CParamValue value;
    pInstance->GetParam(nParamID, &value);
    QWidget* pEditor = GetEditor(nParamID);
    if (auto* pCombo = qobject_cast<QComboBox*>(pEditor)) {
        pCombo->setCurrentIndex(pCombo->findData(value.GetInt()));
    } else if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor)) {
        pEdit->setText(ztr::AnsiToQString(value.ToString()));
        pEdit->setCursorPosition(0);
    }
}

void ParamPropTree::SetEditorReadOnly(int nParamID, bool bReadOnly) {
    QWidget* pEditor = GetEditor(nParamID);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor)) {
        pEdit->setReadOnly(bReadOnly);
        if (auto* pFile = dynamic_cast<CZtrFileEdit*>(pEdit))
            pFile->GetButton()->setEnabled(!bReadOnly);
    } else if (pEditor != nullptr) {
        pEditor->setEnabled(!bReadOnly);
    }
}

void ParamPropTree::EnableParam(int nParamID, BOOL bEnable) {
    SetEditorReadOnly(nParamID, bEnable == FALSE);
}

void ParamPropTree::SetLocked(BOOL bLocked) {
    CBlockInstance* pInstance = m_pBlockView->GetBlockInstance();
    if (pInstance == nullptr)
        return;
    const DWORD dwNeeded = bLocked ? ZTRP_RUNTIME_FLAG : ZTRP_DESIGNTIME_FLAG;
    for (size_t ID = 0; ID < m_items.size(); ++ID) {
        const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(static_cast<int>(ID));
        const bool bChangeable = pInfo != nullptr && (pInfo->dwFlags & dwNeeded) != 0 &&
                                 pInstance->IsParamEnabled(static_cast<int>(ID));
        SetEditorReadOnly(static_cast<int>(ID), !bChangeable);
    }
    m_bFilling = true;
    for (const ExportEntry& entry : m_exportItems)
        entry.pItem->setDisabled(bLocked != FALSE);
    m_bFilling = false;
}

void ParamPropTree::OnItemChanged(int nParamID) {
    CBlockInstance* pInstance = m_pBlockView->GetBlockInstance();
    const ZTR_PARAM_INFO* pInfo =
        pInstance != nullptr ? pInstance->GetParamInfo(nParamID) : nullptr;
    if (pInfo == nullptr)
        return;
    switch (pInfo->type) {
        case ZTRP_INTEGER_PARAM:
        case ZTRP_DOUBLE_PARAM:
        case ZTRP_STRING_PARAM:
        case ZTRP_FILE_PARAM:
            m_changed[static_cast<size_t>(nParamID)] = 1;
            m_owner.EnableApply(TRUE);
            break;
        default:
            break;
    }
}

void ParamPropTree::OnApplyChoice(int nParamID) {
    CBlockInstance* pInstance = m_pBlockView->GetBlockInstance();
    const ZTR_PARAM_INFO* pInfo =
        pInstance != nullptr ? pInstance->GetParamInfo(nParamID) : nullptr;
    auto* pCombo = qobject_cast<QComboBox*>(GetEditor(nParamID));
    if (pInfo == nullptr || pCombo == nullptr)
        return;
    bool bNumber = false;
    const int nValue = pCombo->currentData().toInt(&bNumber);
    const int nLimit = pInfo->type == ZTRP_COMBO_PARAM ? pInfo->iNumOptions : 2;
    if (!bNumber || nValue < 0 || nValue >= nLimit) {
        Refuse(nParamID);
        return;
    }
    m_pBlockView->SetParamAndNotify(nParamID, CParamValue(nValue));
}

void ParamPropTree::OnItemButtonClick(int nParamID) {
    if (GetParamItem(nParamID) == nullptr)
        return;
    // An undefined value is how a command parameter is triggered.
    m_pBlockView->SetParamAndNotify(nParamID, CParamValue());
}

bool ParamPropTree::ParseValue(const ZTR_PARAM_INFO& info, const std::string& text,
                               CParamValue* pValue) {
    const bool bHasMin = (info.dwFlags & ZTRP_HASMIN_FLAG) != 0;
    const bool bHasMax = (info.dwFlags & ZTRP_HASMAX_FLAG) != 0;
    switch (info.type) {
        case ZTRP_INTEGER_PARAM: {
            const std::string_view rest = NumberText(text);
            int nValue = 0;
            if (!rest.empty()) {
                const auto [end, error] =
                    std::from_chars(rest.data(), rest.data() + rest.size(), nValue, 10);
                if (error != std::errc() || end != rest.data() + rest.size())
                    return false;
            }
            // The bounds count as the integers they truncate to.
            if ((bHasMin && nValue < std::trunc(info.dMin)) ||
                (bHasMax && nValue > std::trunc(info.dMax)))
                return false;
            pValue->SetInt(nValue);
            return true;
        }
        case ZTRP_DOUBLE_PARAM: {
            // An empty text (or only white space) counts as 0, as the C library reads it.
            double dValue = 0.0;
            if (!NumberText(text).empty() && !ztr::ParseWholeDouble(text, false, &dValue))
                return false;
            if ((bHasMin && dValue < info.dMin) || (bHasMax && dValue > info.dMax))
                return false;
            pValue->SetDouble(dValue);
            return true;
        }
        case ZTRP_STRING_PARAM:
        case ZTRP_FILE_PARAM:
            pValue->SetString(text);
            return true;
        default:
            return false;
    }
}

void ParamPropTree::ApplyChanges() {
    CBlockInstance* pInstance = m_pBlockView->GetBlockInstance();
    if (pInstance == nullptr)
        return;
    for (size_t ID = 0; ID < m_changed.size(); ++ID) {
        if (m_changed[ID] == 0)
            continue;
        m_changed[ID] = 0;
        const int nParamID = static_cast<int>(ID);
        const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(nParamID);
        auto* pEdit = qobject_cast<QLineEdit*>(GetEditor(nParamID));
        if (pInfo == nullptr || pEdit == nullptr)
            continue;
        CParamValue value;
        if (ParseValue(*pInfo, StoredTextFromTyped(pEdit->text()), &value))
            m_pBlockView->SetParamAndNotify(nParamID, value);
        else
            Refuse(nParamID);
    }
}

void ParamPropTree::Refuse(int nParamID) {
    CEnginePatchView* pPatch = m_pBlockView->GetPatchView();
    if (CPatchData* pData = pPatch != nullptr ? pPatch->GetPatchData() : nullptr)
        pData->Report(0, kRefusedText, MESSAGE_LEVEL_ERROR);
    UpdateParam(nParamID);
}

void ParamPropTree::OnCheckClick() {
    std::vector<LONG> ids;
    for (const ExportEntry& entry : m_exportItems) {
        if (entry.pItem->checkState(0) == Qt::Checked)
            ids.push_back(entry.nParamID);
    }
    ztr::ApplyExportEdit(*m_pBlockView, ids);
}

void ParamPropTree::RefreshExportChecks() {
    m_bFilling = true;
    for (const ExportEntry& entry : m_exportItems) {
        entry.pItem->setCheckState(0, m_pBlockView->GetExportedPosition(entry.nParamID) != -1
                                          ? Qt::Checked
                                          : Qt::Unchecked);
    }
    m_bFilling = false;
}

BOOL ParamPropTree::IsParamsExpanded() const {
    return m_pParamsRoot != nullptr && m_pParamsRoot->isExpanded() ? TRUE : FALSE;
}
BOOL ParamPropTree::IsExtendedExpanded() const {
    return m_pExtendedRoot != nullptr && m_pExtendedRoot->isExpanded() ? TRUE : FALSE;
}
BOOL ParamPropTree::IsExportedExpanded() const {
    return m_pExportedRoot != nullptr && m_pExportedRoot->isExpanded() ? TRUE : FALSE;
}
void ParamPropTree::ExpandParams(BOOL bExpand) {
    if (m_pParamsRoot != nullptr)
        m_pParamsRoot->setExpanded(bExpand != FALSE);
}
void ParamPropTree::ExpandExtended(BOOL bExpand) {
    if (m_pExtendedRoot != nullptr)
        m_pExtendedRoot->setExpanded(bExpand != FALSE);
}
void ParamPropTree::ExpandExported(BOOL bExpand) {
    if (m_pExportedRoot != nullptr)
        m_pExportedRoot->setExpanded(bExpand != FALSE);
}

int ParamPropTree::GetColumn() const {
    return m_pTree->columnWidth(0);
}

void ParamPropTree::SetColumn(int nColumn) {
    m_pTree->setColumnWidth(0, nColumn);
}

void ParamPropTree::SelectParamsRoot() {
    ExpandParams(TRUE);
    m_pTree->setCurrentItem(m_pParamsRoot);
}

void ParamPropTree::SelectExportedRoot() {
    ExpandExported(TRUE);
    m_pTree->setCurrentItem(m_pExportedRoot);
}

void ParamPropTree::SelectLabelItem() {
    ExpandExtended(TRUE);
    if (m_pExtendedRoot != nullptr && m_pExtendedRoot->childCount() > kSystemParamLabel)
        m_pTree->setCurrentItem(m_pExtendedRoot->child(kSystemParamLabel));
}
