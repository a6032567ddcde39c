// A push button drawn by the program in four colours of its own, that can look flat: no border
// until the mouse is over it. The options' datatype colour button and the patch's command buttons
// use it.
#pragma once

#include <QtWidgets/QPushButton>

#include <array>

#include "platform/types.h"

class CFlatButton : public QPushButton {
public:
    // Colour slots: background and text while hovered or pressed, then otherwise.
    static constexpr int kHotBack = 0;
    static constexpr int kHotText = 1;
    static constexpr int kBack = 2;
    static constexpr int kText = 3;
    static constexpr int kColorCount = 4;

    explicit CFlatButton(const QString& text = QString(), QWidget* pParent = nullptr);

    // A colour as the four slots keep it (0x00BBGGRR).
    static COLORREF ToColorRef(const QColor& colour);

    // 0, or 3 (nothing changed) for an index of 4 or more.
    int SetColor(int nIndex, COLORREF color, bool bRepaint = true);
    COLORREF GetColor(int nIndex) const { return m_colors[static_cast<std::size_t>(nIndex)]; }
    void SetFlat(bool bFlat);
    bool IsFlat() const { return m_bFlat; }
    void SetDrawBorder(bool bDraw) { m_bDrawBorder = bDraw; }
    bool IsHovered() const { return m_bHovered; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetHovered(bool bHovered);

    std::array<COLORREF, kColorCount> m_colors;
    bool m_bFlat = true;
    bool m_bDrawBorder = true;
    bool m_bHovered = false;
};
