#include "zontara/app/shell/message_bar.h"

#include <QtCore/QMetaObject>
#include <QtCore/QTimerEvent>
#include <QtGui/QFont>
#include <QtGui/QPalette>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/profile.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/dialog_parts.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kFlashMilliseconds = 100;
constexpr int kConsoleFontPoints = 10;
// Each line of a report starts with its level tag, padded to this width ("(Error)   ").
constexpr std::size_t kTagWidth = 10;
// Texts kept waiting while the bar is not on screen, at most: beyond, they go into the control, so
// a long hidden run keeps no more than about this many besides the shown lines.
constexpr std::size_t kMaxPendingTexts = 1000;

// Windows line ends arrive as well as plain line feeds; the text keeps plain ones so that a line
// is counted once.
QString ToDisplayText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(plain),
                 [](char c) { return c != '\r'; });
    return ztr::AnsiToQString(plain);
}

}  // namespace

CMessageBar::CMessageBar(QWidget* pParent)
    : CDynDialogBar(kSection, pParent),
      m_nMaxLines(static_cast<int>(ztr::GetProfileInt(kSection, kMaxLinesEntry, kDefaultMaxLines))),
      m_pEdit(new QPlainTextEdit(GetClientWidget())) {
    m_pEdit->setReadOnly(true);
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text only ever grows at its end and loses lines at its start; an undo history of that
    // would grow without bound.
    m_pEdit->setUndoRedoEnabled(false);
    m_pEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(pos); });
    // A view that was at its end stays there when the range changes: new lines, and a bar made
    // larger or shown for the first time (laid out only then), keep the newest line on the last
    // row. A user who scrolled back keeps the place.
    QScrollBar* pScrollBar = m_pEdit->verticalScrollBar();
    connect(pScrollBar, &QScrollBar::rangeChanged, this, [this, pScrollBar](int, int nMaximum) {
        if (pScrollBar->value() >= m_nFollowedMaximum)
            pScrollBar->setValue(nMaximum);
        m_nFollowedMaximum = nMaximum;
    });
    OnClientArea(GetClientWidget()->rect());
}

CMessageBar::~CMessageBar() {
    ztr::WriteProfileInt(kSection, kMaxLinesEntry, m_nMaxLines);
}

void CMessageBar::Initialize() {
    QFont font(QStringLiteral("courier"), kConsoleFontPoints);
    // Where no font of that name is installed, any fixed-pitch one serves.
    font.setStyleHint(QFont::TypeWriter);
    m_pEdit->setFont(font);
    UpdateBackground();
}

void CMessageBar::AddText(std::string_view text) {
    if (text.empty()) {
        return;
    }
    // The count of repeats still going on is replaced by what comes after them, their final
    // count first.
    DropRepeatCount();
    if (m_bTakeReportingLine) {
        // The report that selected the block comes right after the selection.
        m_bTakeReportingLine = false;
        std::string_view line = text.substr(0, text.find('\n'));
        if (line.size() >= kTagWidth && line.front() == '(')
            line.remove_prefix(kTagWidth);
        m_strReportingLine = std::string(line);
    }
    Append(ToDisplayText(text));
}

void CMessageBar::ShowRepeatCountNow(std::string_view line) {
    DropRepeatCount();
    const QString displayText = ToDisplayText(line);
    if (displayText.isEmpty()) {
        return;
    }
    Append(displayText);
    m_repeatCount = m_pending.empty() ? ERepeatCount::InText : ERepeatCount::Waiting;
}

void CMessageBar::Append(QString displayText) {
    if (displayText.isEmpty()) {
        return;
    }
    if (!isVisible()) {
        m_pending.push_back(std::move(displayText));
        if (m_pending.size() >= kMaxPendingTexts) {
            InsertPendingTexts();
        }
        return;
    }
    InsertPendingTexts();
    InsertText(displayText);
    if (m_bRepaintAtOnce) {
        repaint();
    }
}

QPlainTextEdit* CMessageBar::GetEdit() const {
    InsertPendingTexts();
    return m_pEdit;
}

void CMessageBar::InsertPendingTexts() const {
    // Taken first: the control's own signals may come back to the bar.
    const std::vector<QString> pending = std::exchange(m_pending, {});
    for (const QString& displayText : pending) {
        InsertText(displayText);
    }
    if (m_repeatCount == ERepeatCount::Waiting) {
        m_repeatCount = ERepeatCount::InText;
    }
}

void CMessageBar::DropRepeatCount() {
    if (m_repeatCount == ERepeatCount::Waiting && !m_pending.empty()) {
        m_pending.pop_back();
    } else if (m_repeatCount == ERepeatCount::InText) {
        DropLastLine();
    }
    m_repeatCount = ERepeatCount::None;
}

void CMessageBar::DropLastLine() const {
    QTextDocument* pDocument = m_pEdit->document();
    QTextCursor cursor(pDocument);
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    // The line feed before it goes too, and is held again as the newest line's.
    const bool bEarlier = cursor.block().previous().isValid();
    if (bEarlier) {
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    m_bLineFeedHeld = bEarlier;
}

void CMessageBar::InsertText(const QString& displayText) const {
    QTextDocument* pDocument = m_pEdit->document();
    // Every line feed ends a line; a text that does not end in one leaves a last line open.
    const long long nNewLineFeeds = displayText.count(QLatin1Char('\n'));
    const bool bEndsOpen = !displayText.endsWith(QLatin1Char('\n'));
    const long long nClosedLines = pDocument->blockCount() - 1 + (m_bLineFeedHeld ? 1 : 0);
    const long long nLines = nClosedLines + nNewLineFeeds + (bEndsOpen ? 1 : 0);
    const long long nExcess = nLines - m_nMaxLines;
    if (nExcess > 0) {
        DropFirstLines(static_cast<int>(std::min<long long>(nExcess, INT_MAX)));
    }
    QTextCursor cursor(pDocument);
    cursor.movePosition(QTextCursor::End);
    // Errors stand out from the rest: their lines are red, each to its end.
    QTextCharFormat plain;
    QTextCharFormat error;
    error.setForeground(QColor(200, 0, 0));
    error.setFontWeight(QFont::Bold);
    // The line feed that ends the newest line waits for the next text: put in at once, it would
    // leave an empty row under the newest line, and the view would end on that row.
    const qsizetype nShown = bEndsOpen ? displayText.size() : displayText.size() - 1;
    if (m_bLineFeedHeld)
        cursor.insertText(QStringLiteral("\n"), m_bInError ? error : plain);
    m_bLineFeedHeld = !bEndsOpen;
    qsizetype nStart = 0;
    while (nStart < nShown) {
        qsizetype nEnd = displayText.indexOf(QLatin1Char('\n'), nStart);
        nEnd = nEnd < 0 || nEnd >= nShown ? nShown : nEnd + 1;
        const QStringView line = QStringView(displayText).mid(nStart, nEnd - nStart);
        if (line.startsWith(QLatin1String("(Error)")) || line.startsWith(QLatin1String("(Severe)")))
            m_bInError = true;
        else if (line.startsWith(QLatin1Char('(')))
            m_bInError = false;
        cursor.insertText(line.toString(), m_bInError ? error : plain);
        nStart = nEnd;
    }

    QScrollBar* pScrollBar = m_pEdit->verticalScrollBar();
    pScrollBar->setValue(pScrollBar->maximum());
}

void CMessageBar::FlashNow() {
    if (m_bFlashing) {
        return;
    }
    m_bFlashing = true;
    UpdateBackground();
    m_flashTimer.start(kFlashMilliseconds, this);
    Beep();
}

void CMessageBar::SetMaxLines(int nMaxLines) {
    InsertPendingTexts();
    const int nLines = GetLineCount();
    if (static_cast<long long>(nMaxLines) < nLines) {
        DropFirstLines(static_cast<int>(
            std::min<long long>(static_cast<long long>(nLines) - nMaxLines, INT_MAX)));
    }
    m_nMaxLines = nMaxLines;
}

void CMessageBar::SetSelectBlockHandler(std::function<void(DWORD_PTR)> handler) {
    m_selectBlockHandler = std::move(handler);
}

std::string CMessageBar::GetText() const {
    std::string text = ztr::QStringToAnsi(ztr::EditedPlainText(*GetEdit()));
    if (m_bLineFeedHeld)
        text += '\n';
    return text;
}

int CMessageBar::GetLineCount() const {
    const QTextDocument* pDocument = GetEdit()->document();
    if (pDocument->isEmpty())
        return m_bLineFeedHeld ? 1 : 0;
    return pDocument->blockCount();
}

void CMessageBar::WriteLines(std::string_view lines) {
    QMetaObject::invokeMethod(
        this, [this, text = std::string(lines)] { AddText(text); }, Qt::QueuedConnection);
}

void CMessageBar::ShowRepeatCount(std::string_view line) {
    QMetaObject::invokeMethod(
        this, [this, text = std::string(line)] { ShowRepeatCountNow(text); }, Qt::QueuedConnection);
}

void CMessageBar::SelectBlock(DWORD_PTR dwCookie) {
    QMetaObject::invokeMethod(
        this,
        [this, dwCookie] {
            m_dwReportingBlock = dwCookie;
            m_bTakeReportingLine = true;
            if (m_selectBlockHandler) {
                m_selectBlockHandler(dwCookie);
            }
        },
        Qt::QueuedConnection);
}

void CMessageBar::Flash() {
    QMetaObject::invokeMethod(
        this, [this] { FlashNow(); }, Qt::QueuedConnection);
}

void CMessageBar::OnClientArea(const QRect& rcClient) {
    const int* pMargins = isFloating() ? kFloatingMargins : kDockedMargins;
    m_pEdit->setGeometry(rcClient.adjusted(pMargins[0], pMargins[1], -pMargins[2], -pMargins[3]));
}

void CMessageBar::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_flashTimer.timerId()) {
        CDynDialogBar::timerEvent(pEvent);
        return;
    }
    m_flashTimer.stop();
    m_bFlashing = false;
    UpdateBackground();
}

void CMessageBar::showEvent(QShowEvent* pEvent) {
    InsertPendingTexts();
    CDynDialogBar::showEvent(pEvent);
}

void CMessageBar::Beep() {
    QApplication::beep();
}

void CMessageBar::DropFirstLines(int nLines) const {
    if (nLines >= GetLineCount()) {
        ClearText();
        return;
    }
    QTextCursor cursor(m_pEdit->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, nLines);
    cursor.removeSelectedText();
}

void CMessageBar::ClearText() const {
    m_pEdit->clear();
    m_bLineFeedHeld = false;
    // A count shown and cleared is not the newest line any more.
    if (m_repeatCount == ERepeatCount::InText) {
        m_repeatCount = ERepeatCount::None;
    }
}

void CMessageBar::UpdateBackground() {
    QPalette palette = m_pEdit->palette();
    palette.setColor(QPalette::Base, m_bFlashing ? QColor(255, 0, 0)
                                                 : QApplication::palette().color(QPalette::Base));
    m_pEdit->setPalette(palette);
}
