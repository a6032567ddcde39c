// The keys the menus show: no two commands share one, no two menu titles share a mnemonic, the
// Alt accelerators of the Patch menu run the patch although some of their letters are also menu
// titles' mnemonics, and the keys of the Edit menu work over a patch window.
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <map>
#include <set>
#include <string>

#include "main_window_support.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::FindAction;
using mwtest::ProgramRun;
using mwtest::PumpUntil;

// The letter after the '&' of a text ('\0' when it has none).
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&')
                return text[i + 1].toUpper();
            ++i;
        }
    }
    return QChar();
}

void CollectShortcuts(const QMenu& menu, std::map<QString, QAction*>& byKey) {
    for (QAction* pAction : menu.actions()) {
        if (pAction->menu() != nullptr) {
            CollectShortcuts(*pAction->menu(), byKey);
            continue;
        }
        for (const QKeySequence& key : pAction->shortcuts()) {
            const QString text = key.toString();
            auto [it, bNew] = byKey.emplace(text, pAction);
            EXPECT_TRUE(bNew || it->second == pAction)
                << text.toStdString() << " is the key of both \""
                << it->second->text().toStdString() << "\" and \"" << pAction->text().toStdString()
                << "\"";
        }
    }
}

// Walks the menu bar shown now: the keys of its items and the mnemonics of its titles; returns
// the Alt accelerators whose letter is also a title's mnemonic.
std::set<QString> WalkMenuBar(CMainFrame& frame) {
    std::map<QString, QAction*> byKey;
    std::map<QChar, QString> titles;
    for (QAction* pTitle : frame.menuBar()->actions()) {
        const QChar letter = Mnemonic(pTitle->text());
        if (!letter.isNull()) {
            auto [it, bNew] = titles.emplace(letter, pTitle->text());
            EXPECT_TRUE(bNew) << it->second.toStdString() << " and "
                              << pTitle->text().toStdString();
        }
        if (pTitle->menu() != nullptr)
            CollectShortcuts(*pTitle->menu(), byKey);
    }
    std::set<QString> overlapping;
    for (const auto& [letter, title] : titles) {
        const QString altKey = QKeySequence(Qt::ALT | Qt::Key(letter.unicode())).toString();
        if (byKey.count(altKey) != 0)
            overlapping.insert(altKey);
    }
    return overlapping;
}

// The key as a user presses it in the patch window (a block's own window may have taken the
// focus when the patch started).
void Press(CMainFrame& frame, CZontaraDoc& document, const QKeySequence& key) {
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    document.GetView()->setFocus();
    QTest::keyClick(document.GetView(), key[0].key(), key[0].keyboardModifiers());
}

TEST(MainWindowKeys, NoKeyIsSharedAndTheAltAcceleratorsRunThePatch) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    frame.UpdateCommandStates();
    ASSERT_TRUE(frame.IsPatchMenuShown());
    // Stop's Alt+T is also the Tools menu's mnemonic: the accelerator comes first.
    EXPECT_EQ(WalkMenuBar(frame), (std::set<QString>{QStringLiteral("Alt+T")}));

    QAction* pStop = FindAction(frame, kCmdStop);
    QAction* pStart = FindAction(frame, kCmdStart);
    QAction* pLockAndStart = FindAction(frame, kCmdLockAndStart);
    QAction* pLocked = FindAction(frame, kCmdUnlock);
    ASSERT_TRUE(pStop && pStart && pLockAndStart && pLocked);
    auto running = [&] {
        frame.UpdateCommandStates();
        return pStop->isEnabled();
    };
    auto stopped = [&] {
        frame.UpdateCommandStates();
        return pStart->isEnabled();
    };
    Press(frame, *pDocument, pLockAndStart->shortcut());
    ASSERT_TRUE(PumpUntil(running));
    Press(frame, *pDocument, pStop->shortcut());
    ASSERT_TRUE(PumpUntil(stopped));
    Press(frame, *pDocument, pStart->shortcut());
    ASSERT_TRUE(PumpUntil(running));
    Press(frame, *pDocument, pStop->shortcut());
    ASSERT_TRUE(PumpUntil(stopped));
    Press(frame, *pDocument, pLocked->shortcut());
    ASSERT_TRUE(PumpUntil([&] { return !pDocument->IsPatchLocked(); }));
    // The Tools menu did not open on the way.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Without a patch window the frame's own menus show: no clash there either.
    ASSERT_TRUE(mwtest::Trigger(frame, kCmdFileClose));
    frame.UpdateCommandStates();
    ASSERT_FALSE(frame.IsPatchMenuShown());
    EXPECT_TRUE(WalkMenuBar(frame).empty());
}

// As on the desktop: Ctrl+W closes the patch window's patch, Ctrl+Q ends the program.
TEST(MainWindowKeys, CtrlWClosesThePatchAndCtrlQExits) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    frame.UpdateCommandStates();
    ASSERT_TRUE(frame.IsPatchMenuShown());
    QAction* pClose = FindAction(frame, kCmdFileClose);
    QAction* pExit = FindAction(frame, kCmdAppExit);
    ASSERT_TRUE(pClose != nullptr && pExit != nullptr);
    EXPECT_EQ(pClose->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(pExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // No other action of the frame or its windows takes either key.
    for (QAction* pAction : frame.findChildren<QAction*>()) {
        for (QAction* pOwner : {pClose, pExit}) {
            EXPECT_TRUE(pAction == pOwner || !pAction->shortcuts().contains(pOwner->shortcut()))
                << pAction->text().toStdString() << " also has "
                << pOwner->shortcut().toString().toStdString();
        }
    }
    Press(frame, *pDocument, pClose->shortcut());
    ASSERT_TRUE(PumpUntil([&] { return !run.app().GetDocumentManager().IsOpen(pDocument); }));
    frame.UpdateCommandStates();
    ASSERT_FALSE(frame.IsPatchMenuShown());
    // Without a patch window the frame's own File menu has Exit, with its key.
    ASSERT_EQ(FindAction(frame, kCmdAppExit), pExit);
    frame.show();
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(PumpUntil([&frame] { return QApplication::activeWindow() == &frame; }));
    QWidget* pFocus = QApplication::focusWidget();
    QTest::keyClick(pFocus != nullptr ? pFocus : &frame, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(PumpUntil([&frame] { return !frame.isVisible(); }));
}

TEST(MainWindowKeys, CtrlDSelectsTheBlocksThatDependOnTheSelectedOne) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CZontaraView& view = *pDocument->GetView();
    CPatchView& patch = *view.GetPatchView();
    // The block that feeds the others: the one whose output is linked.
    CBlockView* pSource = nullptr;
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pSource == nullptr && pBlock != nullptr && !pBlock->GetOutputLinks().empty())
            pSource = pBlock;
    }
    ASSERT_NE(pSource, nullptr);
    QAction* pAction = FindAction(frame, kCmdSelectDependingBlocks);
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    view.setFocus();
    patch.ClearSelection();
    patch.SelectObject(pSource, TRUE, TRUE);
    frame.UpdateCommandStates();
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(PumpUntil([&] { return patch.GetSelection().size() > 1; }));
    EXPECT_TRUE(pSource->IsSelected());
}

}  // namespace
