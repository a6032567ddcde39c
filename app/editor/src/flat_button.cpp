#include "zontara/app/editor/flat_button.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFocusRect>

#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

void Draw3dRect(QPainter& painter, const QRect& rc, const QColor& topLeft,
                const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(rc.topLeft(), rc.topRight());
    painter.drawLine(rc.topLeft(), rc.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rc.bottomLeft(), rc.bottomRight());
    painter.drawLine(rc.topRight(), rc.bottomRight());
}

}  // namespace

CFlatButton::CFlatButton(const QString& text, QWidget* pParent) : QPushButton(text, pParent) {
    const QPalette palette = QApplication::palette();
    const COLORREF face = ToColorRef(palette.color(QPalette::Button));
    const COLORREF textColour = ToColorRef(palette.color(QPalette::ButtonText));
    m_colors = {face, textColour, face, textColour};
    setMouseTracking(true);
}

COLORREF CFlatButton::ToColorRef(const QColor& colour) {
    return static_cast<COLORREF>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

int CFlatButton::SetColor(int nIndex, COLORREF color, bool bRepaint) {
    if (nIndex < 0 || nIndex >= kColorCount) {
        return 3;
    }
    m_colors[static_cast<std::size_t>(nIndex)] = color;
    if (bRepaint) {
        update();
    }
    return 0;
}

void CFlatButton::SetFlat(bool bFlat) {
    m_bFlat = bFlat;
    update();
}

void CFlatButton::SetHovered(bool bHovered) {
    if (m_bHovered != bHovered) {
        m_bHovered = bHovered;
        update();
    }
}

void CFlatButton::enterEvent(QEnterEvent* pEvent) {
    QPushButton::enterEvent(pEvent);
    // A press that started elsewhere does not light the button up.
    if (m_bFlat && !(QApplication::mouseButtons() & Qt::LeftButton)) {
        SetHovered(true);
    }
}

void CFlatButton::mouseMoveEvent(QMouseEvent* pEvent) {
    QPushButton::mouseMoveEvent(pEvent);
    if (m_bFlat && !m_bHovered && !(pEvent->buttons() & Qt::LeftButton) &&
        rect().contains(pEvent->position().toPoint())) {
        SetHovered(true);
    }
}

void CFlatButton::leaveEvent(QEvent* pEvent) {
    QPushButton::leaveEvent(pEvent);
    SetHovered(false);
}

void CFlatButton::focusOutEvent(QFocusEvent* pEvent) {
    QPushButton::focusOutEvent(pEvent);
    SetHovered(false);
}

void CFlatButton::changeEvent(QEvent* pEvent) {
    QPushButton::changeEvent(pEvent);
    if (pEvent->type() == QEvent::EnabledChange && !isEnabled()) {
        SetHovered(false);
    } else if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow()) {
        SetHovered(false);
    }
}

// Fast clicks all count: the second press of a double click is a press of its own.
void CFlatButton::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    mousePressEvent(pEvent);
}

void CFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette palette = QApplication::palette();
    const bool bPressed = isDown();
    const bool bFocused = hasFocus();
    const bool bLit = m_bHovered || bPressed;
    QRect rc = rect();
    if (!m_bFlat && (bFocused || isDefault())) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rc.adjusted(0, 0, -1, -1));
        rc.adjust(1, 1, -1, -1);
    }
    painter.fillRect(rc, ztr::ToQColor(m_colors[bLit ? kHotBack : kBack]));
    const QRect edge = rc.adjusted(0, 0, -1, -1);
    if (!bPressed) {
        if (m_bFlat && m_bDrawBorder && m_bHovered) {
            Draw3dRect(painter, edge, palette.color(QPalette::Light),
                       palette.color(QPalette::Dark));
        } else if (!m_bFlat) {
            Draw3dRect(painter, edge, palette.color(QPalette::Light),
                       palette.color(QPalette::Shadow));
            Draw3dRect(painter, edge.adjusted(1, 1, -1, -1), palette.color(QPalette::Midlight),
                       palette.color(QPalette::Dark));
        }
    } else if (m_bFlat && m_bDrawBorder) {
        Draw3dRect(painter, edge, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    } else if (!m_bFlat) {
        painter.setPen(palette.color(QPalette::Dark));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(edge);
    }
    if (!text().isEmpty()) {
        QRect rcText = rc;
        if (bPressed) {
            rcText.translate(1, 1);
        }
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        if (isEnabled()) {
            painter.setPen(ztr::ToQColor(m_colors[bLit ? kHotText : kText]));
            painter.drawText(rcText, flags, text());
        } else {
            // Embossed: the four colours do not apply.
            painter.setPen(palette.color(QPalette::Light));
            painter.drawText(rcText.translated(1, 1), flags, text());
            painter.setPen(palette.color(QPalette::Dark));
            painter.drawText(rcText, flags, text());
        }
    }
    if (!m_bFlat && bFocused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rc.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
