// The message bar: the program's console, a docking bar at the bottom of the main frame whose one
// control is a read-only text showing every report of the engine, the blocks and the
// remote-control clients. It keeps only the newest lines, flashes its text red and beeps on
// errors, and offers a context menu to copy, clear, select all and hide.
//
// The message output reaches it through IMessageSink from any thread. The sink only posts to the
// GUI thread, in the order of the calls, so lines from many threads arrive in the order the
// message output wrote them. The owner detaches the sink from the message output before it
// destroys the bar; a post the bar has not handled when it goes is dropped.
#pragma once

#include <QtCore/QBasicTimer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "zontara/app/shell/dyn_dialog_bar.h"
#include "zontara/core/message_sink.h"

class CMessageBar : public CDynDialogBar, public IMessageSink {
public:
    static constexpr const char* kSection = "MessageBar";
    static constexpr const char* kMaxLinesEntry = "MaxLines";
    static constexpr int kDefaultMaxLines = 100;
    static constexpr const char* kMenuTitle = "Zontara Console";
    // Context menu commands.
    static constexpr UINT kCommandCopy = 32777;
    static constexpr UINT kCommandClear = 32778;
    static constexpr UINT kCommandHide = 32780;
    static constexpr UINT kCommandSelectAll = 32781;
    // Margins around the text: left, top, right, bottom.
    static constexpr int kDockedMargins[4] = {9, 4, 2, 5};
    static constexpr int kFloatingMargins[4] = {4, 6, 4, 0};

    // Reads MaxLines from the bar's section.
    explicit CMessageBar(QWidget* pParent = nullptr);
    // Writes MaxLines back.
    ~CMessageBar() override;

    // Called by the main frame once the bars' state is loaded: gives the text its console font.
    void Initialize();

    // GUI thread. Appends a text (its line feeds end lines; a text without one at its end is
    // continued by the next) and drops the oldest lines beyond the maximum, keeping the newest in
    // view. A text that alone holds more lines than the maximum is shown whole. While the bar is
    // not on screen (a hidden run) the texts wait, and go in, in their order, when it is shown or
    // its text is asked for: laying out lines nobody sees is most of what a start costs here.
    void AddText(std::string_view text);
    // GUI thread. Shows the count of a message's repeats that go on as the newest line, in the
    // place of the count shown before; the next AddText takes its place.
    void ShowRepeatCountNow(std::string_view line);
    // GUI thread. Turns the text background red for a moment and beeps; nothing while a flash
    // is showing.
    void FlashNow();
    // GUI thread. Lowering the maximum below the current line count drops the oldest lines at once.
    void SetMaxLines(int nMaxLines);
    int GetMaxLines() const { return m_nMaxLines; }
    // While set (during start-up), the bar repaints at once after every added text.
    void SetRepaintAtOnce(bool bRepaintAtOnce) { m_bRepaintAtOnce = bRepaintAtOnce; }
    bool IsFlashing() const { return m_bFlashing; }

    // Where a request to select a reporting block goes, on the GUI thread; the cookie may name a
    // block view that is gone by then, so the handler looks it up among the live ones.
    void SetSelectBlockHandler(std::function<void(DWORD_PTR)> handler);
    // The block the last report that selected one named, and the first line of that report
    // (without its level tag); 0 and "" before any.
    DWORD_PTR GetReportingBlock() const { return m_dwReportingBlock; }
    const std::string& GetReportingLine() const { return m_strReportingLine; }

    // The context menu for the bar's current state: "&Hide" only while docked.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Carries out a context menu command; FALSE for a command the bar does not know.
    BOOL OnCommand(UINT nCommand);

    // The text control, with every text added so far in it.
    QPlainTextEdit* GetEdit() const;
    // The shown text, lines ended by line feeds.
    std::string GetText() const;
    // The lines shown: every line ended by a line feed, and a last one without.
    int GetLineCount() const;

    // IMessageSink: any thread; each only posts to the GUI thread.
    void WriteLines(std::string_view lines) override;
    void ShowRepeatCount(std::string_view line) override;
    void SelectBlock(DWORD_PTR dwCookie) override;
    void Flash() override;

protected:
    void OnClientArea(const QRect& rcClient) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    // Sounds the error beep; tests count it.
    virtual void Beep();

private:
    // Puts a text into the control, or among the waiting ones while the bar is not on screen.
    void Append(QString displayText);
    // Puts a text into the control, as AddText describes.
    void InsertText(const QString& displayText) const;
    // Takes away the count of repeats shown last, if it is still the newest line.
    void DropRepeatCount();
    void DropLastLine() const;
    void InsertPendingTexts() const;
    void DropFirstLines(int nLines) const;
    void ClearText() const;
    void UpdateBackground();
    void ShowContextMenu(const QPoint& pos);

    int m_nMaxLines;
    bool m_bRepaintAtOnce = true;
    bool m_bFlashing = false;
    QBasicTimer m_flashTimer;
    QPlainTextEdit* m_pEdit;
    // The texts added while the bar was not on screen, oldest first.
    mutable std::vector<QString> m_pending;
    // The last line put in was an error's, or continues one (a line without a level tag).
    mutable bool m_bInError = false;
    // The newest line ended in a line feed that is not in the control yet (see InsertText).
    mutable bool m_bLineFeedHeld = false;
    // Where the count of repeats shown last is while it is the newest line.
    enum class ERepeatCount { None, Waiting, InText };
    mutable ERepeatCount m_repeatCount = ERepeatCount::None;
    // The vertical scroll bar's maximum when the view last followed the newest line.
    int m_nFollowedMaximum = 0;
    std::function<void(DWORD_PTR)> m_selectBlockHandler;
    DWORD_PTR m_dwReportingBlock = 0;
    std::string m_strReportingLine;
    bool m_bTakeReportingLine = false;
};
