// A tooltip window: a framed text box in the tooltip colours that shows itself after the mouse
// has rested over a registered tool (a window, or a rectangle of it), and goes on a time-out or on
// any click or key. A text with a carriage return has two parts that the user toggles by clicking
// the tip; a small black arrow points to the other part. Each patch window's frame owns one, for
// its patch view.
#pragma once

#include <QtCore/QBasicTimer>
#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

class CBalloonTip : public QWidget {
public:
    // A colour value that stands for the system's tooltip colours.
    static constexpr COLORREF kSystemColor = 0xFF000000u;
    // SetDelayTime's choices.
    static constexpr int kDelayAutoPop = 2;
    static constexpr int kDelayInitial = 3;

    struct CToolInfo {
        QWidget* pWindow = nullptr;
        UINT nId = 0;
        // In the owner's client coordinates.
        QRect rect;
        // The text is asked of the owner each time it is shown.
        bool bAskOwner = false;
        std::string strText;
        int nMaxWidth = 0;
        COLORREF textColor = kSystemColor;
        COLORREF backColor = kSystemColor;
        LPARAM lParam = 0;
    };
    // The owner's answer to a text request for a tool.
    using TextRequest = std::function<std::string(QWidget* pToolWindow, UINT nId)>;

    CBalloonTip();
    ~CBalloonTip() override;

    // Makes the tip's window for the owner and starts watching the owner's events.
    BOOL Create(QWidget* pOwner);
    // pszText NULL: the owner is asked for the text. pRect NULL: the window's whole rectangle.
    void AddTool(QWidget* pWindow, const char* pszText, const QRect* pRect, UINT nId);
    void SetDelayTime(int nWhich, int nMilliseconds);
    void SetMaxTipWidth(int nWidth);
    bool GetToolInfo(CToolInfo& info, QWidget* pWindow, UINT nId) const;
    void SetToolInfo(const CToolInfo& info);
    void SetTextRequest(TextRequest request) { m_textRequest = std::move(request); }

    // Every event of the owner's windows goes through here.
    void RelayEvent(QObject* pTarget, QEvent* pEvent);
    // Hides the tip until the mouse leaves the tool.
    void Hide();
    // The owner's text for the tool changed while the mouse is over it: the tool becomes the
    // current one and its tip comes back, with the new text, after the initial delay.
    void TextChanged(QWidget* pWindow, UINT nId);
    // Shows the tip for the current tool at the screen point with its first or second part.
    void Show(QPoint ptScreen, bool bSecondPart);

    // The text for the current tool, its parts applied.
    std::string GetTipText() const;
    bool IsTwoPart() const { return m_bTwoPart; }
    bool IsSecondPartShown() const { return m_bSecondPart; }
    bool IsHiddenByEvent() const { return m_bHidden; }
    const CToolInfo* GetCurrentTool() const;

    // The text box for the text, margins included.
    virtual QSize CalcWindowSize(const QString& text, int nMaxWidth) const;
    // Where the tip goes: at the point, kept on the screen, above the tool's window when it would
    // leave the bottom of the screen.
    virtual QRect CalcWindowPos(QSize size, QPoint ptScreen, const CToolInfo& tool) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    int FindTool(QWidget* pWindow, QPoint ptOwner) const;
    QWidget* WindowAt(QPoint ptOwner) const;
    bool CursorInTip() const;
    void HideAndMark();

    QPointer<QWidget> m_pOwner;
    std::vector<CToolInfo> m_tools;
    TextRequest m_textRequest;
    QFont m_font;
    int m_nCurrent = -1;
    int m_nPollPeriod = 500;
    int m_nAutoPop = 5000;
    int m_nElapsed = 0;
    int m_nInitialDelay = 500;
    int m_nDefaultMaxWidth = 0;
    bool m_bActive = true;
    bool m_bHidden = false;
    bool m_bTwoPart = false;
    bool m_bSecondPart = false;
    QBasicTimer m_delayTimer;
    QBasicTimer m_pollTimer;
    QPointer<QWidget> m_pFocusOwner;
};
