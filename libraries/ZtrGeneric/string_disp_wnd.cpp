#include "string_disp_wnd.h"

#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include "platform/qt/ansi_string.h"

namespace {

// The menu's command identifiers.
constexpr int ID_EDIT_COPY = 32819;
constexpr int ID_EDIT_CLEAR = 32820;
constexpr int ID_EDIT_SELECT_ALL = 32821;

Qt::Alignment AlignmentOf(int align) {
    switch (align) {
        case kAlignRight:
            return Qt::AlignRight;
        case kAlignCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

void AlignAtEnd(QTextEdit* edit, int align) {
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(AlignmentOf(align));
    cursor.setBlockFormat(format);
}

void ApplyLook(QTextEdit* edit, const CHARFORMAT& format, COLORREF background) {
    edit->document()->setDefaultFont(FontOf(format));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, TextColorOf(format));
    palette.setColor(QPalette::Base, ColorOf(background));
    edit->setPalette(palette);
}

}  // namespace

CStringDispWnd::~CStringDispWnd() {
    Close();
}

void CStringDispWnd::Close() {
    m_edit = nullptr;  // the window owns the control
    Destroy();
}

template <class Fn>
void CStringDispWnd::OnGui(Fn fn) {
    if (m_edit != nullptr)
        QMetaObject::invokeMethod(m_edit, std::move(fn), Qt::AutoConnection);
}

bool CStringDispWnd::Create(const char* title, HWND hWndParent, int maxLines, int align,
                            const CHARFORMAT& format, COLORREF background) {
    if (!Init("ZtrStringDisplay", 250, 100, title, hWndParent,
              ZTRWND_CAPTION | ZTRWND_SYSMENU | ZTRWND_MINIMIZEBOX | ZTRWND_MAXIMIZEBOX |
                  ZTRWND_POPUPMENU))
        return false;
    auto* window = reinterpret_cast<QWidget*>(GetSafeHwnd());
    if (window == nullptr)
        return false;
    window->setWindowIcon(QIcon(":/ZtrGeneric/icons/1013"));
    auto* edit = new QTextEdit(window);
    edit->setObjectName("StringDisplayText");
    edit->setReadOnly(true);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->document()->setMaximumBlockCount(maxLines);
    edit->setGeometry(window->rect());
    ApplyLook(edit, format, background);
    AlignAtEnd(edit, align);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [this, edit](QPoint at) {
        if (QMenu* menu = GetPopupMenu())
            menu->exec(edit->mapToGlobal(at));
    });
    edit->show();
    m_edit = edit;
    AddMenuEntries();
    return true;
}

void CStringDispWnd::AddMenuEntries() {
    QMenu* menu = GetPopupMenu();
    if (menu == nullptr)
        return;
    QTextEdit* edit = m_edit;
    menu->addSeparator();
    QAction* copy = menu->addAction("&Copy", edit, [edit] { edit->copy(); });
    copy->setData(ID_EDIT_COPY);
    QAction* clear = menu->addAction("Clea&r", edit, [this] { Clear(); });
    clear->setData(ID_EDIT_CLEAR);
    menu->addSeparator();
    QAction* all = menu->addAction("Select &All", edit, [edit] { edit->selectAll(); });
    all->setData(ID_EDIT_SELECT_ALL);
}

void CStringDispWnd::AddText(std::string text) {
    QTextEdit* edit = m_edit;
    OnGui([edit, text = std::move(text)] {
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        if (!edit->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(ztr::AnsiToQString(text));
    });
}

void CStringDispWnd::SetMaxLines(int maxLines) {
    QTextEdit* edit = m_edit;
    OnGui([edit, maxLines] { edit->document()->setMaximumBlockCount(maxLines); });
}

void CStringDispWnd::SetAlignment(int align) {
    QTextEdit* edit = m_edit;
    OnGui([edit, align] { AlignAtEnd(edit, align); });
}

void CStringDispWnd::Clear() {
    QTextEdit* edit = m_edit;
    OnGui([edit] {
        // The paragraph format of the insertion point outlives the text.
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        const QTextBlockFormat format = cursor.blockFormat();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.setBlockFormat(format);
    });
}

void CStringDispWnd::SetCharFormat(const CHARFORMAT& format) {
    QTextEdit* edit = m_edit;
    OnGui([edit, format] {
        QPalette palette = edit->palette();
        edit->document()->setDefaultFont(FontOf(format));
        palette.setColor(QPalette::Text, TextColorOf(format));
        edit->setPalette(palette);
    });
}

void CStringDispWnd::SetBackground(COLORREF background) {
    QTextEdit* edit = m_edit;
    OnGui([edit, background] {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, ColorOf(background));
        edit->setPalette(palette);
    });
}

QString CStringDispWnd::Text() const {
    return m_edit != nullptr ? m_edit->toPlainText() : QString();
}

void CStringDispWnd::OnWndShow() {
    if (m_edit != nullptr)
        m_edit->setFocus();
}

void CStringDispWnd::OnWndClose() {
    m_owner->OnDisplayClosed();
}

void CStringDispWnd::OnWndSize(int, int, int cxNew, int cyNew) {
    if (m_edit != nullptr)
        m_edit->setGeometry(0, 0, cxNew, cyNew);
}

void CStringDispWnd::OnWndChange(int nChange) {
    // Full screen is left out: the display does not keep it.
    if (nChange != ZTRWND_CHANGE_FULLSCREEN)
        m_owner->OnDisplaySettingsChanged();
}
