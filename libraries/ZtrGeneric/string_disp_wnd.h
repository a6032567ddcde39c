// The string display's window: the SDK's display window with a read-only text control filling
// its client area, and Copy, Clear and Select All added to its popup menu.
//
// The window and its control live on the GUI thread. The text operations may be called from any
// thread: each is carried out on the GUI thread, in the order of the calls, without waiting.
#pragma once

#include <QString>
#include <string>

#include "char_format.h"
#include "zontara/sdk/gui/ztr_wnd.h"

class QTextEdit;

// What the window tells the block that owns it (called on the GUI thread).
class IStringDispOwner {
public:
    // The user closed the window.
    virtual void OnDisplayClosed() = 0;
    // Something the window keeps in the block's private data changed.
    virtual void OnDisplaySettingsChanged() = 0;

protected:
    ~IStringDispOwner() = default;
};

enum StringDispAlign { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

class CStringDispWnd : public CZtrWnd {
public:
    explicit CStringDispWnd(IStringDispOwner* owner) : m_owner(owner) {}
    ~CStringDispWnd() override;

    // On the GUI thread: makes the window (client 250 x 100) and its text control. False when no
    // window could be made.
    bool Create(const char* title, HWND hWndParent, int maxLines, int align,
                const CHARFORMAT& format, COLORREF background);

    // A new line with the text after the ones shown (the first line alone when there are none);
    // the oldest lines go so that at most the maximum remain.
    void AddText(std::string text);
    void SetMaxLines(int maxLines);
    // The alignment of the line being written and of those added after it.
    void SetAlignment(int align);
    void Clear();
    void SetCharFormat(const CHARFORMAT& format);
    void SetBackground(COLORREF background);

    // Destroys the window (waiting for the GUI thread); no text operation may follow.
    void Close();

    // On the GUI thread: the text shown, lines separated by "\n".
    QString Text() const;

    void OnWndShow() override;
    void OnWndClose() override;
    void OnWndSize(int cxOld, int cyOld, int cxNew, int cyNew) override;
    void OnWndChange(int nChange) override;

private:
    void AddMenuEntries();
    // Runs fn on the GUI thread (at once when called there).
    template <class Fn>
    void OnGui(Fn fn);

    IStringDispOwner* m_owner;
    QTextEdit* m_edit = nullptr;  // set on the GUI thread before any text operation is made
};
