// The message bar's context menu and its commands.
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QApplication>

#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

std::unique_ptr<QMenu> CMessageBar::CreateContextMenu() {
    auto pMenu = std::make_unique<QMenu>(QString::fromLatin1(kMenuTitle));
    const auto addCommand = [&pMenu](const char* pszText, UINT nCommand) {
        QAction* pAction = pMenu->addAction(QString::fromLatin1(pszText));
        pAction->setData(nCommand);
    };
    addCommand("&Copy", kCommandCopy);
    addCommand("C&lear", kCommandClear);
    pMenu->addSeparator();
    addCommand("Select &All", kCommandSelectAll);
    // A floating bar is hidden by its own window's close button.
    if (!isFloating()) {
        pMenu->addSeparator();
        addCommand("&Hide", kCommandHide);
    }
    return pMenu;
}

BOOL CMessageBar::OnCommand(UINT nCommand) {
    InsertPendingTexts();
    switch (nCommand) {
        case kCommandCopy: {
            // The newest line's line feed is not in the control (see InsertText): a selection
            // that takes that line whole takes its line feed too.
            const QTextCursor selection = m_pEdit->textCursor();
            if (m_bLineFeedHeld && selection.hasSelection() &&
                selection.selectionEnd() == m_pEdit->document()->characterCount() - 1) {
                QApplication::clipboard()->setText(selection.selection().toPlainText() +
                                                   QLatin1Char('\n'));
            } else {
                m_pEdit->copy();
            }
            return TRUE;
        }
        case kCommandClear:
            ClearText();
            return TRUE;
        case kCommandSelectAll:
            m_pEdit->selectAll();
            m_pEdit->ensureCursorVisible();
            return TRUE;
        case kCommandHide:
            // The main window lays itself out anew when one of its bars is hidden.
            hide();
            return TRUE;
        default:
            return FALSE;
    }
}

void CMessageBar::ShowContextMenu(const QPoint& pos) {
    std::unique_ptr<QMenu> pMenu = CreateContextMenu();
    m_pEdit->setFocus();
    if (QAction* pChosen = pMenu->exec(m_pEdit->viewport()->mapToGlobal(pos))) {
        OnCommand(pChosen->data().toUInt());
    }
}
