#include "zontara/app/shell/balloon_tip.h"

#include "platform/qt/message_event.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QCursor>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <algorithm>

#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kMarginLeft = 2;
constexpr int kMarginTop = 2;
constexpr int kMarginRight = 3;
constexpr int kMarginBottom = 3;
constexpr QPoint kShowOffset(0, 20);
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextExpandTabs;
const QString kGap = QStringLiteral("  ");

QColor ColourOf(COLORREF colour, QPalette::ColorRole role) {
    return colour == CBalloonTip::kSystemColor ? QToolTip::palette().color(role)
                                               : ztr::ToQColor(colour);
}

}  // namespace

CBalloonTip::CBalloonTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_font(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

CBalloonTip::~CBalloonTip() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

BOOL CBalloonTip::Create(QWidget* pOwner) {
    m_pOwner = pOwner;
    setGeometry(0, 0, 10, 10);
    // The owner hands over every event of its windows, as a frame pre-translating its messages.
    QCoreApplication::instance()->installEventFilter(this);
    return TRUE;
}

void CBalloonTip::AddTool(QWidget* pWindow, const char* pszText, const QRect* pRect, UINT nId) {
    CToolInfo tool;
    tool.pWindow = pWindow;
    tool.nId = nId;
    const QRect rc = pRect ? *pRect : pWindow->rect();
    tool.rect = m_pOwner && m_pOwner != pWindow
                    ? QRect(pWindow->mapTo(m_pOwner, rc.topLeft()), rc.size())
                    : rc;
    tool.bAskOwner = pszText == nullptr;
    tool.strText = pszText ? pszText : "";
    tool.nMaxWidth = m_nDefaultMaxWidth;
    m_tools.push_back(tool);
}

void CBalloonTip::SetDelayTime(int nWhich, int nMilliseconds) {
    if (nWhich == kDelayAutoPop) {
        m_nAutoPop = nMilliseconds;
    } else if (nWhich == kDelayInitial) {
        m_nInitialDelay = nMilliseconds;
    }
}

void CBalloonTip::SetMaxTipWidth(int nWidth) {
    for (CToolInfo& tool : m_tools) {
        if (tool.nMaxWidth == m_nDefaultMaxWidth) {
            tool.nMaxWidth = nWidth;
        }
    }
    m_nDefaultMaxWidth = nWidth;
}

bool CBalloonTip::GetToolInfo(CToolInfo& info, QWidget* pWindow, UINT nId) const {
    for (const CToolInfo& tool : m_tools) {
        if (tool.pWindow == pWindow && tool.nId == nId) {
            info = tool;
            return true;
        }
    }
    return false;
}

void CBalloonTip::SetToolInfo(const CToolInfo& info) {
    for (CToolInfo& tool : m_tools) {
        if (tool.pWindow == info.pWindow && tool.nId == info.nId) {
            tool = info;
        }
    }
}

const CBalloonTip::CToolInfo* CBalloonTip::GetCurrentTool() const {
    return m_nCurrent >= 0 ? &m_tools[static_cast<std::size_t>(m_nCurrent)] : nullptr;
}

QWidget* CBalloonTip::WindowAt(QPoint ptOwner) const {
    if (m_pOwner == nullptr || !m_pOwner->rect().contains(ptOwner)) {
        return nullptr;
    }
    return m_pOwner->childAt(ptOwner);
}

int CBalloonTip::FindTool(QWidget* pWindow, QPoint ptOwner) const {
    if (pWindow == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        QWidget* pTool = m_tools[i].pWindow;
        if (pTool == pWindow || pTool->isAncestorOf(pWindow)) {
            return m_tools[i].rect.contains(ptOwner) ? static_cast<int>(i) : -1;
        }
    }
    return -1;
}

bool CBalloonTip::CursorInTip() const {
    return geometry().contains(QCursor::pos());
}

bool CBalloonTip::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Window messages come from other threads; From takes them over before their type is read.
    if (ztr::MessageEvent::From(pEvent) != nullptr) {
        return false;
    }
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    if (pWidget != nullptr && m_pOwner != nullptr && pWidget != this &&
        (pWidget == m_pOwner || m_pOwner->isAncestorOf(pWidget))) {
        RelayEvent(pWatched, pEvent);
    }
    return false;
}

void CBalloonTip::RelayEvent(QObject*, QEvent* pEvent) {
    switch (pEvent->type()) {
        case QEvent::MouseMove: {
            if (m_pOwner == nullptr) {
                return;
            }
            const QPoint ptOwner = m_pOwner->mapFromGlobal(
                static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint());
            const int nTool = FindTool(WindowAt(ptOwner), ptOwner);
            if (nTool >= 0) {
                if (nTool == m_nCurrent) {
                    return;
                }
                if (isVisible() && !m_bHidden && CursorInTip()) {
                    return;
                }
                m_delayTimer.stop();
                m_pollTimer.stop();
                hide();
                m_bHidden = false;
                m_nCurrent = nTool;
                m_delayTimer.start(m_nInitialDelay, this);
            } else if (m_bHidden) {
                m_nCurrent = -1;
            }
            return;
        }
        case QEvent::MouseButtonPress: {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (pMouse->button() == Qt::LeftButton && isVisible() && !m_bHidden && CursorInTip()) {
                return;
            }
            HideAndMark();
            return;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            HideAndMark();
            return;
        default:
            return;
    }
}

void CBalloonTip::HideAndMark() {
    hide();
    m_bHidden = true;
}

void CBalloonTip::Hide() {
    HideAndMark();
}

void CBalloonTip::TextChanged(QWidget* pWindow, UINT nId) {
    m_delayTimer.stop();
    m_pollTimer.stop();
    hide();
    m_nCurrent = -1;
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        if (m_tools[i].pWindow == pWindow && m_tools[i].nId == nId)
            m_nCurrent = static_cast<int>(i);
    }
    m_bHidden = false;
    if (m_nCurrent >= 0)
        m_delayTimer.start(m_nInitialDelay, this);
}

std::string CBalloonTip::GetTipText() const {
    const CToolInfo* pTool = GetCurrentTool();
    if (pTool == nullptr) {
        return std::string();
    }
    std::string strText = pTool->strText;
    if (pTool->bAskOwner) {
        strText = m_textRequest ? m_textRequest(pTool->pWindow, pTool->nId) : std::string();
    }
    const std::size_t nFirst = strText.find('\r');
    if (nFirst == std::string::npos) {
        return strText;
    }
    if (!m_bSecondPart) {
        return strText.substr(0, nFirst) + "  ";
    }
    const std::size_t nSecond = strText.find('\r', nFirst + 1);
    return "  " + strText.substr(nFirst + 1, nSecond == std::string::npos ? std::string::npos
                                                                          : nSecond - nFirst - 1);
}

void CBalloonTip::Show(QPoint ptScreen, bool bSecondPart) {
    const CToolInfo* pTool = GetCurrentTool();
    if (!m_bActive || pTool == nullptr) {
        return;
    }
    m_bSecondPart = bSecondPart;
    const std::string strRaw = pTool->bAskOwner && m_textRequest
                                   ? m_textRequest(pTool->pWindow, pTool->nId)
                                   : pTool->strText;
    m_bTwoPart = strRaw.find('\r') != std::string::npos;
    const QString text = QString::fromStdString(GetTipText());
    if (text.isEmpty()) {
        return;
    }
    m_pFocusOwner = QApplication::focusWidget();
    const QSize size = CalcWindowSize(text, pTool->nMaxWidth);
    const QRect rc = CalcWindowPos(size, ptScreen, *pTool);
    hide();
    setGeometry(rc);
    show();
    update();
}

QSize CBalloonTip::CalcWindowSize(const QString& text, int nMaxWidth) const {
    const QFontMetrics metrics(m_font);
    int nWidth = nMaxWidth;
    if (nWidth == 0) {
        for (const QString& line : text.split('\n')) {
            nWidth = std::max(nWidth, metrics.horizontalAdvance(line + kGap));
        }
    }
    const QRect laid = metrics.boundingRect(QRect(0, 0, nWidth, 100000), kTextFlags, text);
    // A word wider than the width widens the tip.
    nWidth = std::max(nWidth, laid.width());
    return {nWidth + kMarginLeft + kMarginRight, laid.height() + kMarginTop + kMarginBottom};
}

QRect CBalloonTip::CalcWindowPos(QSize size, QPoint ptScreen, const CToolInfo& tool) const {
    QRect rc(ptScreen, size);
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QSize screen = pScreen ? pScreen->size() : QSize(1 << 20, 1 << 20);
    if (rc.left() + rc.width() > screen.width()) {
        rc.moveLeft(screen.width() - rc.width());
    }
    if (rc.left() < 0) {
        rc.moveLeft(0);
    }
    if (rc.top() + rc.height() > screen.height() && tool.pWindow != nullptr) {
        const int nToolTop = tool.pWindow->mapToGlobal(QPoint(0, 0)).y();
        rc.moveTop(nToolTop - rc.height());
    }
    return rc;
}

void CBalloonTip::timerEvent(QTimerEvent* pEvent) {
    const bool bUsable = m_nCurrent >= 0 && !m_bHidden;
    if (pEvent->timerId() == m_delayTimer.timerId()) {
        m_delayTimer.stop();
        if (!bUsable) {
            hide();
            return;
        }
        const QPoint ptOwner = m_pOwner ? m_pOwner->mapFromGlobal(QCursor::pos()) : QPoint();
        if (FindTool(WindowAt(ptOwner), ptOwner) == m_nCurrent) {
            Show(QCursor::pos() + kShowOffset, false);
            m_nElapsed = 0;
            m_pollTimer.start(m_nPollPeriod, this);
        }
        return;
    }
    if (pEvent->timerId() != m_pollTimer.timerId()) {
        QWidget::timerEvent(pEvent);
        return;
    }
    if (!bUsable) {
        m_pollTimer.stop();
        hide();
        return;
    }
    m_nElapsed += m_nPollPeriod;
    const QPoint ptOwner = m_pOwner ? m_pOwner->mapFromGlobal(QCursor::pos()) : QPoint();
    const int nTool = FindTool(WindowAt(ptOwner), ptOwner);
    if (nTool >= 0 && nTool != m_nCurrent) {
        m_pollTimer.stop();
        HideAndMark();
        return;
    }
    if (nTool == m_nCurrent && m_nElapsed < m_nAutoPop) {
        return;
    }
    if (!(isVisible() && CursorInTip())) {
        m_pollTimer.stop();
        HideAndMark();
    }
}

void CBalloonTip::mousePressEvent(QMouseEvent*) {
    if (m_nCurrent < 0 || m_bHidden) {
        return;
    }
    if (m_bTwoPart) {
        Show(geometry().topLeft(), !m_bSecondPart);
    }
    // The tip never keeps the focus.
    if (m_pFocusOwner != nullptr) {
        m_pFocusOwner->setFocus();
    }
}

void CBalloonTip::paintEvent(QPaintEvent*) {
    const CToolInfo* pTool = GetCurrentTool();
    const QString text = QString::fromStdString(GetTipText());
    if (pTool == nullptr || text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), ColourOf(pTool->backColor, QPalette::ToolTipBase));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_font);
    painter.setPen(ColourOf(pTool->textColor, QPalette::ToolTipText));
    const QRect rcText = rect().adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
    painter.drawText(rcText, kTextFlags, text);
    if (!m_bTwoPart) {
        return;
    }
    // The arrow in the two-space gap points to the other part.
    const QFontMetrics metrics(m_font);
    const int a = metrics.averageCharWidth();
    const int v = std::max(metrics.leading(), metrics.descent());
    const int cx = metrics.horizontalAdvance(kGap);
    int cy = metrics.height();
    cy -= cy % 2;
    const int L = rcText.left(), T = rcText.top(), R = rcText.right() + 1;
    QPolygon arrow;
    if (!m_bSecondPart) {
        const int x = R - cx + a / 2;
        arrow << QPoint(R, T + cy / 2) << QPoint(x, T + v) << QPoint(x, T + cy - v);
    } else {
        const int x = L + cx - a / 2;
        arrow << QPoint(L, T + cy / 2) << QPoint(x, T + v) << QPoint(x, T + cy - v);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
}
