#include "zontara/app/block_profiling_pane.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <string>

#include "zontara/core/block_instance.h"
#include "zontara/core/profile_stats.h"

CBlockProfilingPane::CBlockProfilingPane(QWidget* pParent)
    : QWidget(pParent), m_pText(new QPlainTextEdit) {
    setObjectName(QStringLiteral("188"));
    m_pText->setReadOnly(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pText);
}

void CBlockProfilingPane::Fill(CBlockInstance* pInstance) {
    const CProfileStats* pStats = pInstance != nullptr ? pInstance->GetProfileStats() : nullptr;
    if (pStats == nullptr || pStats->GetSamples() == 0) {
        m_pText->setPlainText(QString::fromLatin1(kNoInfoText));
        return;
    }
    std::string text = "Block:\r\n" + pStats->Format(TRUE);
    if (const CThreadProfileStats* pThread = pInstance->GetThreadProfileStats())
        text += "\r\nScheduler thread:\r\n" + pThread->Format(TRUE);
    m_pText->setPlainText(QString::fromStdString(text));
}

QString CBlockProfilingPane::GetText() const {
    return m_pText->toPlainText();
}
