#include "zontara/app/shell/status_bar.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>

#include "zontara/app/shell/keyboard_locks.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kStatusFontPoints = 8;

const char* IndicatorText(UINT nIndicator) {
    switch (nIndicator) {
        case ZtrStatusBar::kIndicatorCaps:
            return "CAP";
        case ZtrStatusBar::kIndicatorNum:
            return "NUM";
        case ZtrStatusBar::kIndicatorProfiling:
            return "PROFILING";
        default:
            return "";
    }
}

}  // namespace

ZtrStatusBar::ZtrStatusBar(QWidget* pParent) : QStatusBar(pParent) {
    QFont font(QStringLiteral("ms sans serif"), kStatusFontPoints);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    m_lockKeyOn = [](UINT nIndicator) {
        return ztr::IsKeyboardLockOn(nIndicator == kIndicatorCaps ? ztr::EKeyboardLock::Caps
                                                                  : ztr::EKeyboardLock::Num);
    };
}

BOOL ZtrStatusBar::SetupPanes(bool /*bShowCpuMonitor*/) {
    if (m_pCaps != nullptr) {
        return TRUE;
    }
    // Each indicator is as wide as its text, so the panes do not move when one lights up.
    for (QLabel** ppLabel : {&m_pCaps, &m_pNum, &m_pProfiling}) {
        *ppLabel = new QLabel(this);
        (*ppLabel)->setAlignment(Qt::AlignCenter);
        (*ppLabel)->setFrameShape(QFrame::Panel);
        (*ppLabel)->setFrameShadow(QFrame::Sunken);
    }
    const UINT ids[] = {kIndicatorCaps, kIndicatorNum, kIndicatorProfiling};
    for (UINT nId : ids) {
        QLabel* pLabel = IndicatorLabel(nId);
        pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(IndicatorText(nId)) + 8);
        addPermanentWidget(pLabel);
    }
    ShowIdleText();
    UpdateIndicators();
    return TRUE;
}

QLabel* ZtrStatusBar::IndicatorLabel(UINT nIndicator) const {
    switch (nIndicator) {
        case kIndicatorCaps:
            return m_pCaps;
        case kIndicatorNum:
            return m_pNum;
        case kIndicatorProfiling:
            return m_pProfiling;
        default:
            return nullptr;
    }
}

void ZtrStatusBar::UpdateIndicators() {
    const std::pair<UINT, bool> states[] = {
        {kIndicatorCaps, m_lockKeyOn && m_lockKeyOn(kIndicatorCaps)},
        {kIndicatorNum, m_lockKeyOn && m_lockKeyOn(kIndicatorNum)},
        {kIndicatorProfiling, m_profilingOn && m_profilingOn()}};
    for (const auto& [nId, bOn] : states) {
        if (QLabel* pLabel = IndicatorLabel(nId)) {
            const QString text = bOn ? QString::fromUtf8(IndicatorText(nId)) : QString();
            if (pLabel->text() != text) {
                pLabel->setText(text);
            }
        }
    }
}

QString ZtrStatusBar::GetIndicatorText(UINT nIndicator) const {
    const QLabel* pLabel = IndicatorLabel(nIndicator);
    return pLabel != nullptr ? pLabel->text() : QString();
}
