#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

#include <memory>
#include <string>
#include <vector>

#include "personalisation_test_support.h"
#include "platform/profile.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/core/block_type.h"
#include "zontara/core/personalisation_arrangement.h"

namespace {

class FakeTreeHost : public IBlockTreeHost {
public:
    bool bShowHidden = false;
    int nBlockInfoCleared = 0;
    int nNotInstalled = 0;
    bool IsShowingHiddenItems() const override { return bShowHidden; }
    void SetShowingHiddenItems(bool bShow) override { bShowHidden = bShow; }
    CZontaraView* GetActivePatchWindow() const override { return nullptr; }
    void ShowBlockInfo(CBlockInstance* pInstance, bool bNotInstalled) override {
        nNotInstalled += bNotInstalled ? 1 : 0;
        nBlockInfoCleared += (pInstance == nullptr && !bNotInstalled) ? 1 : 0;
    }
    bool PasteMacro(CZontaraView&, const std::string&, const QPoint*) override { return false; }
};

// The bar with the user's answers given by the test.
class TestTreeBar : public CTreeDlgBar {
public:
    explicit TestTreeBar(IBlockTreeHost& host) : CTreeDlgBar("BlocksTreeDlgBar", host) {}
    void Alert(const char* pszText) override { alerts.emplace_back(pszText); }
    bool Confirm(const char* pszText) override {
        questions.emplace_back(pszText);
        return bYes;
    }
    void Beep() override { ++nBeeps; }

    std::vector<std::string> alerts;
    std::vector<std::string> questions;
    bool bYes = true;
    int nBeeps = 0;
};

class BlockTree : public perstest::Personalisation {
protected:
    void SetUp() override {
        Personalisation::SetUp();
        ztr::WriteProfileString("BlocksTreeDlgBar\\Status", nullptr, nullptr);
        MakeBar();
    }
    void TearDown() override {
        bar.reset();
        Personalisation::TearDown();
    }

    void MakeBar() {
        bar = std::make_unique<TestTreeBar>(host);
        bar->resize(250, 400);
        bar->show();
        ASSERT_TRUE(bar->Init(m_tree.get()));
    }

    QTreeWidgetItem* Item(const char* pszPath) {
        QTreeWidgetItem* pItem = bar->FindItem(pszPath);
        EXPECT_NE(pItem, nullptr) << pszPath;
        return pItem;
    }

    // F2 on the item, the text typed over the label, then Enter; the open editor when it stays.
    QLineEdit* Rename(const char* pszPath, const QString& text) {
        CBlockTreeWidget* pTree = bar->GetTree();
        pTree->setCurrentItem(Item(pszPath));
        pTree->setFocus();
        QTest::keyClick(pTree, Qt::Key_F2);
        QLineEdit* pEdit = nullptr;
        for (QLineEdit* pCandidate : pTree->viewport()->findChildren<QLineEdit*>()) {
            if (pCandidate->isVisible()) {
                pEdit = pCandidate;
            }
        }
        if (pEdit == nullptr) {
            ADD_FAILURE() << "no label editor";
            return nullptr;
        }
        pEdit->selectAll();
        QTest::keyClicks(pEdit, text);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QApplication::processEvents();
        return pTree->IsEditing() ? pEdit : nullptr;
    }

    // A drop of the item on the target item (NULL: empty space below the items).
    void Drop(const char* pszItem, const char* pszTarget, bool bCtrl) {
        CBlockTreeWidget* pTree = bar->GetTree();
        pTree->expandAll();
        QTreeWidgetItem* pItem = Item(pszItem);
        std::unique_ptr<QMimeData> data(bar->MakeDragData(pItem));
        QPoint at(20, pTree->viewport()->height() - 3);
        if (pszTarget != nullptr) {
            at = pTree->visualItemRect(Item(pszTarget)).center();
        }
        const Qt::KeyboardModifiers modifiers = bCtrl ? Qt::ControlModifier : Qt::NoModifier;
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, modifiers);
        QApplication::sendEvent(pTree->viewport(), &enter);
        QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, modifiers);
        QApplication::sendEvent(pTree->viewport(), &move);
        QDropEvent drop(at, actions, data.get(), Qt::LeftButton, modifiers);
        QApplication::sendEvent(pTree->viewport(), &drop);
    }

    FakeTreeHost host;
    std::unique_ptr<TestTreeBar> bar;
};

TEST_F(BlockTree, ShowsTheCatalogSortedWithBlocksUnderTheirLibraries) {
    CBlockTreeWidget* pTree = bar->GetTree();
    ASSERT_GE(pTree->topLevelItemCount(), 3);
    QStringList top;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
        top << pTree->topLevelItem(i)->text(0);
    }
    QStringList sorted = top;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(top, sorted);
    EXPECT_EQ(bar->BlockTypeOf(Item("Imaging.Filters.Blur")), Type(perstest::kBlur));
    EXPECT_EQ(bar->MacroOf(Item("Effects.Video.Glow")), Macro(Lib("Effects.Video"), "Glow"));
}

TEST_F(BlockTree, RenameKeepsTheRulesOfLabels) {
    struct Case {
        const char* pszLabel;
        bool bEditorStaysOpen;
        bool bAlert;
        const char* pszShown;
    };
    const Case cases[] = {
        {"blur", false, true, "Blur"},    // a case-only change is not unique
        {"Bl-ur", true, false, "Blur"},   // a hyphen keeps the edit open
        {"Blur.2", true, false, "Blur"},  // so does a full stop
        {"Soft Blur_2", false, false, "Soft Blur_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        bar->alerts.clear();
        const std::string strPath =
            std::string("Imaging.Filters.") +
            (bar->FindItem("Imaging.Filters.Blur") ? "Blur" : "Soft Blur_2");
        QLineEdit* pOpen = Rename(strPath.c_str(), c.pszLabel);
        EXPECT_EQ(pOpen != nullptr, c.bEditorStaysOpen);
        if (pOpen != nullptr) {
            QTest::keyClick(pOpen, Qt::Key_Escape);
            QApplication::processEvents();
        }
        EXPECT_EQ(!bar->alerts.empty(), c.bAlert);
        if (c.bAlert) {
            EXPECT_EQ(bar->alerts.front(), CTreeDlgBar::kUniqueNamesText);
        }
        EXPECT_NE(bar->FindItem(std::string("Imaging.Filters.") + c.pszShown), nullptr);
    }
    EXPECT_TRUE(Type(perstest::kBlur)->HasPersonalizedName());
    EXPECT_EQ(Type(perstest::kBlur)->GetPersonalizedName(), "Soft Blur_2");
}

// Deep in a narrow bar the end of a long name is out of view: held under the pointer, the item
// shows the whole name as its tip, also after the user renamed it.
TEST_F(BlockTree, ANameCutByANarrowBarShowsWholeInItsToolTip) {
    CBlockTreeWidget* pTree = bar->GetTree();
    const QString name = QStringLiteral("Blur Of The Flash Bus Capture Card Two");
    ASSERT_EQ(Rename("Imaging.Filters.Blur", name), nullptr);
    bar->resize(110, 400);
    pTree->expandAll();
    QApplication::processEvents();
    QTreeWidgetItem* pItem = Item(("Imaging.Filters." + name.toStdString()).c_str());
    ASSERT_NE(pItem, nullptr);
    pTree->scrollToItem(pItem);
    const QRect rect = pTree->visualItemRect(pItem);
    const QFontMetrics metrics(pTree->font());
    ASSERT_GT(rect.left() + metrics.horizontalAdvance(name), pTree->viewport()->width())
        << "the name fits the bar";
    EXPECT_EQ(pItem->toolTip(0), name);
    const QPoint at(rect.left() + 30, rect.center().y());
    QHelpEvent help(QEvent::ToolTip, at, pTree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(pTree->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

TEST_F(BlockTree, DropsOntoItselfItsParentOrItsOwnSubtreeAreRefused) {
    const std::vector<std::string> before = Describe(Root());
    Drop("Imaging", "Imaging.Filters", false);               // its own descendant
    Drop("Imaging.Filters", "Imaging.Filters", false);       // itself
    Drop("Imaging.Filters.Blur", "Imaging.Filters", false);  // its own parent
    Drop("Math", nullptr, false);                            // already at the top level
    EXPECT_EQ(bar->nBeeps, 4);
    EXPECT_EQ(Describe(Root()), before);
    EXPECT_FALSE(Type(perstest::kBlur)->IsHidden());
}

TEST_F(BlockTree, CtrlDropCopiesAndAPlainDropMovesARealItem) {
    Drop("Imaging.Filters.Blur", "Math", true);
    EXPECT_EQ(bar->nBeeps, 0);
    EXPECT_FALSE(Type(perstest::kBlur)->IsHidden());
    EXPECT_NE(bar->FindItem("Math.Blur"), nullptr);
    EXPECT_NE(bar->FindItem("Imaging.Filters.Blur"), nullptr);
    EXPECT_TRUE(CLibraryArrangement::IsVirtualBlockType(bar->BlockTypeOf(Item("Math.Blur"))));

    // A real item moved: a copy at the target, the real one hidden (and gone from the tree).
    Drop("Imaging.Filters.Sharpen", "Math", false);
    EXPECT_TRUE(Type(perstest::kSharpen)->IsHidden());
    EXPECT_NE(bar->FindItem("Math.Sharpen"), nullptr);
    EXPECT_EQ(bar->FindItem("Imaging.Filters.Sharpen"), nullptr);

    // The same name again at the target is refused with the message.
    Drop("Imaging.Filters.Blur", "Math", true);
    ASSERT_EQ(bar->alerts.size(), 1u);
    EXPECT_EQ(bar->alerts[0], CTreeDlgBar::kUniqueNamesText);
}

TEST_F(BlockTree, TheDeleteKeyHidesARealItemAndTheMenuOffersDeleteOnlyForCopies) {
    CBlockTreeWidget* pTree = bar->GetTree();
    pTree->setCurrentItem(Item("Math.Add"));
    std::unique_ptr<QMenu> menu(
        bar->BuildContextMenu(pTree->visualItemRect(Item("Math.Add")).center()));
    for (QAction* pAction : menu->actions()) {
        if (pAction->data().toUInt() == CTreeDlgBar::kCmdDelete) {
            EXPECT_FALSE(pAction->isEnabled());
        }
    }
    pTree->setFocus();
    QTest::keyClick(pTree, Qt::Key_Delete);
    EXPECT_TRUE(Type(perstest::kAdd)->IsHidden());
    EXPECT_EQ(bar->FindItem("Math.Add"), nullptr);

    // Shown again with the hidden items.
    host.bShowHidden = true;
    bar->Reload(TRUE);
    EXPECT_NE(bar->FindItem("Math.Add"), nullptr);
}

TEST_F(BlockTree, DeletingACopyAsksAndTakesItOutOfTreeAndCatalog) {
    Drop("Imaging.Filters.Blur", "Math", true);
    CBlockTreeWidget* pTree = bar->GetTree();
    pTree->setCurrentItem(Item("Math.Blur"));
    bar->bYes = false;
    bar->OnCommand(CTreeDlgBar::kCmdDelete);
    ASSERT_EQ(bar->questions.size(), 1u);
    EXPECT_EQ(bar->questions[0], "Really delete the virtual block?");
    EXPECT_NE(bar->FindItem("Math.Blur"), nullptr);
    bar->bYes = true;
    bar->OnCommand(CTreeDlgBar::kCmdDelete);
    EXPECT_EQ(bar->FindItem("Math.Blur"), nullptr);
    EXPECT_EQ(Describe(Lib("Math")), (std::vector<std::string>{"block Add"}));
    // Locate Block no longer finds it.
    bar->SelectItem("Math.Blur", nullptr);
    EXPECT_EQ(bar->nBeeps, 1);
}

TEST_F(BlockTree, TheTreeStateComesBackAfterARestart) {
    Item("Imaging")->setExpanded(true);
    Item("Imaging.Filters")->setExpanded(true);
    bar->GetTree()->setCurrentItem(Item("Imaging.Filters.Sharpen"));
    // A new label keeps the expanded state: libraries are remembered by their own names.
    bar->EndLabelEdit(Item("Imaging"), "Pictures");
    bar.reset();
    Restart();
    MakeBar();
    EXPECT_TRUE(Item("Pictures")->isExpanded());
    EXPECT_TRUE(Item("Pictures.Filters")->isExpanded());
    EXPECT_FALSE(Item("Math")->isExpanded());
    ASSERT_NE(bar->GetTree()->currentItem(), nullptr);
    EXPECT_EQ(CTreeDlgBar::ItemPath(bar->GetTree()->currentItem()), "Pictures.Filters.Sharpen");
}

TEST_F(BlockTree, AllocateWithoutAPatchWindowBeepsAndABlockWithoutComponentSaysSo) {
    bar->GetTree()->setCurrentItem(Item("Math.Add"));
    EXPECT_EQ(host.nNotInstalled, 1);
    bar->OnCommand(CTreeDlgBar::kCmdAllocate);
    EXPECT_EQ(bar->nBeeps, 1);
    bar->GetTree()->setCurrentItem(Item("Math"));
    EXPECT_EQ(host.nBlockInfoCleared, 1);
}

TEST_F(BlockTree, ADraggedBlockCarriesItsClassAndPath) {
    std::unique_ptr<QMimeData> data(bar->MakeDragData(Item("Imaging.Filters.Blur")));
    EXPECT_EQ(data->data(CTreeDlgBar::kMimeBlock).toStdString(),
              ztr::GuidToString(perstest::kBlur) + "\nImaging.Filters.Blur");
    std::unique_ptr<QMimeData> library(bar->MakeDragData(Item("Imaging")));
    EXPECT_FALSE(library->hasFormat(CTreeDlgBar::kMimeBlock));
    EXPECT_FALSE(library->hasFormat(CTreeDlgBar::kMimeMacro));
}

}  // namespace
