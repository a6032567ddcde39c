// The MDI child window around one patch view. All patch windows open maximized or restored
// alike, after the last one the user maximized or restored; closing the window of a locked patch
// records its document so that the document can unlock the patch before it closes.
#pragma once

#include <QtCore/QTimer>
#include <QtWidgets/QMdiSubWindow>

#include "platform/types.h"
#include "zontara/app/shell/balloon_tip.h"

// The document of a patch window as its frame sees it.
class IChildFrameDocument {
public:
    virtual bool IsPatchLocked() const = 0;

protected:
    ~IChildFrameDocument() = default;
};

// What all child frames share, kept by the application object.
struct CChildFrameShared {
    // Patch windows open maximized; read at start-up, saved with the list of open documents.
    BOOL bPatchWindowsMaximized = FALSE;
    // The document whose locked patch is being closed, or NULL.
    IChildFrameDocument* pClosingWhileLocked = nullptr;
};

class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(CChildFrameShared& shared, QWidget* pParent = nullptr);

    // The document shown in this frame; NULL for none.
    void SetDocument(IChildFrameDocument* pDocument) { m_pDocument = pDocument; }
    IChildFrameDocument* GetDocument() const { return m_pDocument; }
    // Set while this frame is maximized.
    BOOL IsFrameMaximized() const { return m_bMaximized; }
    // The view's window becomes the balloon tip's one tool (its text asked of the frame's owner of
    // texts), shown after 300 ms for 3 s, at most 500 pixels wide.
    void SetupBalloonForView(QWidget* pView);
    CBalloonTip& GetBalloonTip() { return m_balloon; }
    // Two thirds of the MDI area: what Cascade gives each window.
    QSize sizeHint() const override;
    // The window was just arranged (Cascade, Tile): a restore from maximized that is still to be
    // given its usable size keeps the arranged one instead.
    void KeepArrangedSize() { m_usableSizeTimer.stop(); }

protected:
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    QSize UsableSize() const;
    // A restored window at least two thirds of the area.
    void EnsureUsableSize();

    CChildFrameShared& m_shared;
    IChildFrameDocument* m_pDocument = nullptr;
    BOOL m_bMaximized = FALSE;
    CBalloonTip m_balloon;
    QTimer m_usableSizeTimer;
};
