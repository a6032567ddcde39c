// The patch navigator ("Patch Navigator"): a small tool window that shows the whole patch of the
// active patch window scaled to fit, with a red frame around the part the patch window shows.
// A click or a drag in it scrolls the patch window to centre the point. It keeps the patch's
// proportions when resized and remembers its rectangle in the "EyeBirdDlg" section.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QDialog>

#include "platform/types.h"

class CZontaraView;
class CEyeBirdView;

class CEyeBirdDlg : public QDialog {
public:
    static constexpr const char* kTitle = "Patch Navigator";
    static constexpr const char* kSection = "EyeBirdDlg";
    static constexpr int kWidth = 200;
    // The control's margin on each side, and the offset clicks are measured from.
    static constexpr int kControlInset = 3;
    static constexpr int kClickOffset = 6;

    // Which side or corner a resize drags.
    enum class ESide { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    explicit CEyeBirdDlg(QWidget* pParent = nullptr);
    // Remembers the rectangle in the profile.
    ~CEyeBirdDlg() override;

    // Shows the patch of the window; nothing when it is already shown.
    void SetPatchView(CZontaraView* pView);
    CZontaraView* GetPatchView() const { return m_pView.data(); }
    // A new patch extent: the window becomes 200 pixels wide with the patch's proportions.
    void SetPatchExtent(int nWidth, int nHeight);
    // Shows no patch; the window becomes 200 x 200.
    void ClearPatchView();
    // Redraws the visible-part frame.
    void UpdateView();

    // The rectangle a resize of `proposed` by the side ends with, keeping width : height of the
    // patch (the 2-pixel margins of the window included).
    static QRect KeepProportion(QRect proposed, ESide side, double ratio);
    // The scroll position a click at the point (the dialog's client coordinates) asks for.
    QPoint ScrollTarget(QPoint ptClient, bool bLimit) const;
    CEyeBirdView* GetDrawing() const { return m_pDrawing; }
    QSize GetPatchSize() const { return m_patchSize; }

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void ScrollTo(QPoint ptClient, bool bLimit);

    CEyeBirdView* m_pDrawing;
    QPointer<CZontaraView> m_pView;
    QSize m_patchSize;
    QRect m_saved;
    bool m_bPlaced = false;
    bool m_bAdjusting = false;
    bool m_bDragging = false;
};
