#include "zontara/app/shell/block_tree_bar.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>

#include "platform/profile.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_fill.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/patch_macro.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kClientMargin = 5;

}  // namespace

CTreeDlgBar::CTreeDlgBar(const char* pszSection, IBlockTreeHost& host, QWidget* pParent)
    : CDynDialogBar(pszSection, pParent), m_host(host), m_pTree(new CBlockTreeWidget(*this)) {
    m_pTree->setParent(GetClientWidget());
    m_pTree->hide();
    QObject::connect(m_pTree, &QTreeWidget::itemSelectionChanged, m_pTree,
                     [this] { OnSelectionChanged(); });
    QObject::connect(m_pTree, &QTreeWidget::itemDoubleClicked, m_pTree,
                     [this](QTreeWidgetItem*, int) { Allocate(); });
    OnClientArea(GetClientWidget()->rect());
}

CTreeDlgBar::~CTreeDlgBar() {
    if (m_pRoot != nullptr) {
        SaveTreeState();
    }
}

void CTreeDlgBar::OnClientArea(const QRect& rcClient) {
    m_pTree->setGeometry(
        rcClient.adjusted(kClientMargin, kClientMargin, -kClientMargin, -kClientMargin));
}

BOOL CTreeDlgBar::Init(CLibraryTree* pRoot) {
    m_pRoot = pRoot;
    m_pTree->show();
    m_bRefilling = true;
    Fill(m_pRoot, nullptr);
    RestoreTreeState();
    m_bRefilling = false;
    SetFirstDockedWidth(ContentWidth());
    return TRUE;
}

int CTreeDlgBar::ContentWidth() const {
    // The libraries and what lies right below them show whole; deeper levels may scroll.
    const QStyle* pStyle = m_pTree->style();
    const QFontMetrics metrics(m_pTree->font());
    const int nIcon = m_pTree->iconSize().isValid()
                          ? m_pTree->iconSize().width()
                          : pStyle->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_pTree);
    // The item's margins round the icon and the text, as the view draws them.
    const int nItemMargins = 4 * (pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    int nWidest = 0;
    for (int nTop = 0; nTop < m_pTree->topLevelItemCount(); ++nTop) {
        const QTreeWidgetItem* pTop = m_pTree->topLevelItem(nTop);
        nWidest =
            std::max(nWidest, m_pTree->indentation() + metrics.horizontalAdvance(pTop->text(0)));
        for (int nChild = 0; nChild < pTop->childCount(); ++nChild) {
            nWidest =
                std::max(nWidest, 2 * m_pTree->indentation() +
                                      metrics.horizontalAdvance(pTop->child(nChild)->text(0)));
        }
    }
    const int nTree = nWidest + nIcon + nItemMargins + 2 * m_pTree->frameWidth() +
                      pStyle->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pTree);
    const int nBarFrame = 2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    int nWidth = nTree + 2 * kClientMargin + nBarFrame;
    // The patch windows keep most of the screen.
    if (const QScreen* pScreen = screen())
        nWidth = std::min(nWidth, pScreen->availableGeometry().width() / 3);
    return nWidth;
}

void CTreeDlgBar::Reload(BOOL bSaveState) {
    if (bSaveState) {
        SaveTreeState();
    }
    m_bRefilling = true;
    m_pTree->setCurrentItem(nullptr);
    m_pTree->clear();
    m_pathMap.clear();
    m_typeMap.clear();
    if (m_pRoot != nullptr) {
        Fill(m_pRoot, nullptr);
    }
    RestoreTreeState();
    m_bRefilling = false;
}

void CTreeDlgBar::Rebuild() {
    Reload(TRUE);
}

void CTreeDlgBar::Fill(CLibrary* pLibrary, QTreeWidgetItem* pParent) {
    CatalogTree::Fill(*m_pTree, *pLibrary, pParent, m_host.IsShowingHiddenItems(),
                      [this](QTreeWidgetItem* pItem) {
                          if (CBlockType* pType = BlockTypeOf(pItem)) {
                              m_pathMap[ItemPath(pItem)] = pItem;
                              m_typeMap[pType] = pItem;
                          }
                      });
}

std::string CTreeDlgBar::ItemPath(const QTreeWidgetItem* pItem) {
    return CatalogTree::ItemPath(pItem);
}

QTreeWidgetItem* CTreeDlgBar::FindItem(const std::string& strPath) const {
    QTreeWidgetItem* pParent = m_pTree->invisibleRootItem();
    QString rest = QString::fromStdString(strPath);
    while (true) {
        const qsizetype nDot = rest.indexOf('.');
        const QString head = nDot < 0 ? rest : rest.left(nDot);
        QTreeWidgetItem* pFound = nullptr;
        for (int i = 0; i < pParent->childCount() && pFound == nullptr; ++i) {
            if (pParent->child(i)->text(0).compare(head, Qt::CaseInsensitive) == 0) {
                pFound = pParent->child(i);
            }
        }
        if (pFound == nullptr || nDot < 0) {
            return pFound;
        }
        pParent = pFound;
        rest = rest.mid(nDot + 1);
    }
}

CTreeDlgBar::EKind CTreeDlgBar::KindOf(const QTreeWidgetItem* pItem) {
    return CatalogTree::KindOf(pItem);
}

namespace {
void* ObjectOf(const QTreeWidgetItem* pItem) {
    return CatalogTree::ObjectOf(pItem);
}
}  // namespace

CBlockType* CTreeDlgBar::BlockTypeOf(const QTreeWidgetItem* pItem) const {
    return pItem != nullptr && KindOf(pItem) == EKind::BlockType
               ? static_cast<CBlockType*>(ObjectOf(pItem))
               : nullptr;
}

CLibrary* CTreeDlgBar::LibraryOf(const QTreeWidgetItem* pItem) const {
    return pItem != nullptr && KindOf(pItem) == EKind::Library
               ? static_cast<CLibrary*>(ObjectOf(pItem))
               : nullptr;
}

CPatchMacro* CTreeDlgBar::MacroOf(const QTreeWidgetItem* pItem) const {
    return pItem != nullptr && KindOf(pItem) == EKind::Macro
               ? static_cast<CPatchMacro*>(ObjectOf(pItem))
               : nullptr;
}

CPersonalInfo* CTreeDlgBar::PersonalInfoOf(QTreeWidgetItem* pItem) const {
    if (CLibrary* pLibrary = LibraryOf(pItem)) {
        return pLibrary;
    }
    if (CBlockType* pType = BlockTypeOf(pItem)) {
        return pType;
    }
    return MacroOf(pItem);
}

void CTreeDlgBar::ForEachItem(const std::function<void(QTreeWidgetItem*)>& fn) const {
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* pParent) {
        for (int i = 0; i < pParent->childCount(); ++i) {
            fn(pParent->child(i));
            walk(pParent->child(i));
        }
    };
    walk(m_pTree->invisibleRootItem());
}

std::string CTreeDlgBar::StatusSection() const {
    return GetSection() + "\\" + kStatusKey;
}

void CTreeDlgBar::SaveTreeState() {
    const std::string strSection = StatusSection();
    ztr::WriteProfileString(strSection.c_str(), nullptr, nullptr);
    if (QTreeWidgetItem* pFirst = m_pTree->itemAt(QPoint(1, 1))) {
        ztr::WriteProfileString(strSection.c_str(), kEntryFirst, ItemPath(pFirst).c_str());
    }
    if (QTreeWidgetItem* pSelected = m_pTree->currentItem(); pSelected && pSelected->isSelected()) {
        ztr::WriteProfileString(strSection.c_str(), kEntrySelected, ItemPath(pSelected).c_str());
    }
    ForEachItem([&](QTreeWidgetItem* pItem) {
        if (KindOf(pItem) == EKind::Library && pItem->isExpanded()) {
            ztr::WriteProfileInt(strSection.c_str(), CatalogTree::LibraryKeyOf(pItem).c_str(), 1);
        }
    });
}

void CTreeDlgBar::RestoreTreeState() {
    const std::string strSection = StatusSection();
    ForEachItem([&](QTreeWidgetItem* pItem) {
        if (KindOf(pItem) == EKind::Library &&
            ztr::GetProfileInt(strSection.c_str(), CatalogTree::LibraryKeyOf(pItem).c_str(), 0) !=
                0) {
            pItem->setExpanded(true);
        }
    });
    const std::string strFirst = ztr::GetProfileString(strSection.c_str(), kEntryFirst, "");
    if (!strFirst.empty()) {
        if (QTreeWidgetItem* pItem = FindItem(strFirst)) {
            m_pTree->scrollToItem(pItem, QAbstractItemView::PositionAtTop);
        }
    }
    const std::string strSelected = ztr::GetProfileString(strSection.c_str(), kEntrySelected, "");
    if (!strSelected.empty()) {
        if (QTreeWidgetItem* pItem = FindItem(strSelected)) {
            m_pTree->setCurrentItem(pItem);
        }
    }
}

void CTreeDlgBar::SelectItem(const std::string& strPath, CBlockType* pBlockType) {
    QTreeWidgetItem* pItem = nullptr;
    if (auto it = m_pathMap.find(strPath); it != m_pathMap.end()) {
        pItem = it->second;
    } else if (auto itType = m_typeMap.find(pBlockType); itType != m_typeMap.end()) {
        pItem = itType->second;
    }
    if (pItem == nullptr) {
        Beep();
        return;
    }
    m_pTree->setCurrentItem(pItem);
    m_pTree->scrollToItem(pItem);
}

void CTreeDlgBar::OnSelectionChanged() {
    if (m_bRefilling) {
        return;
    }
    if (m_pTree->IsPressed()) {
        m_bBlockInfoDue = true;
        return;
    }
    m_bBlockInfoDue = false;
    ShowSelectedInBlockInfo();
}

void CTreeDlgBar::ShowDueBlockInfo() {
    if (std::exchange(m_bBlockInfoDue, false)) {
        ShowSelectedInBlockInfo();
    }
}

void CTreeDlgBar::ShowSelectedInBlockInfo() {
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    CBlockType* pType = BlockTypeOf(pItem);
    if (pType == nullptr) {
        m_host.ShowBlockInfo(nullptr, false);
        return;
    }
    // The information comes from a live component: a temporary instance outside any patch.
    CBlockInstance* pInstance = pType->CreateInstance(nullptr, nullptr, FALSE);
    if (pInstance == nullptr) {
        m_host.ShowBlockInfo(nullptr, true);
        return;
    }
    pInstance->SetName(ItemPath(pItem));
    m_host.ShowBlockInfo(pInstance, false);
    pType->DeleteInstance(pInstance);
}

void CTreeDlgBar::Allocate() {
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    CZontaraView* pView = m_host.GetActivePatchWindow();
    if (pView == nullptr || pView->GetPatchView() == nullptr) {
        Beep();
        return;
    }
    CPatchView* pPatch = pView->GetPatchView();
    if (pPatch->IsPatchLocked() || pPatch->IsPatchProtected()) {
        return;
    }
    pView->window()->activateWindow();
    pView->setFocus();
    if (CBlockType* pType = BlockTypeOf(pItem)) {
        pView->InsertBlockCascade(pType, ItemPath(pItem));
    } else if (CPatchMacro* pMacro = MacroOf(pItem)) {
        m_host.PasteMacro(*pView, pMacro->GetPath(), nullptr);
    }
}

void CTreeDlgBar::Alert(const char* pszText) {
    QMessageBox::critical(this, QString(), QString::fromUtf8(pszText));
}

bool CTreeDlgBar::Confirm(const char* pszText) {
    return QMessageBox::question(this, QString(), QString::fromUtf8(pszText),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CTreeDlgBar::Beep() {
    QApplication::beep();
}
