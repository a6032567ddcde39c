// The main frame's status bar: a message pane for prompts and status texts, the keyboard's CAP
// and NUM indicators and one that reads "PROFILING" while execution-time profiling is on. An
// indicator shows its text while it is on and stays empty otherwise; the frame's idle update
// brings them up to date.
#pragma once

#include <QtWidgets/QStatusBar>

#include <functional>

#include "platform/types.h"

class QLabel;

class ZtrStatusBar : public QStatusBar {
public:
    // Indicator identifiers, in pane order after the message pane.
    static constexpr UINT kIndicatorCaps = 59137;
    static constexpr UINT kIndicatorNum = 59138;
    static constexpr UINT kIndicatorProfiling = 59143;
    static constexpr const char* kIdleText = "Ready";

    explicit ZtrStatusBar(QWidget* pParent = nullptr);

    // Sets the panes up; the CPU monitor flag changes nothing in them (no load figure is shown).
    BOOL SetupPanes(bool bShowCpuMonitor);
    // Whether profiling is switched on (the options' setting).
    void SetProfilingSource(std::function<bool()> isOn) { m_profilingOn = std::move(isOn); }
    // Whether Caps Lock and Num Lock are on; by default the keyboard is asked.
    void SetLockKeySource(std::function<bool(UINT nIndicator)> isOn) {
        m_lockKeyOn = std::move(isOn);
    }
    // Brings the indicators up to date.
    void UpdateIndicators();

    // The text an indicator shows now ("" while off); NULL-safe for an unknown identifier.
    QString GetIndicatorText(UINT nIndicator) const;
    // The message pane's text.
    QString GetMessageText() const { return currentMessage(); }
    // The idle text of the message pane.
    void ShowIdleText() { showMessage(QString::fromUtf8(kIdleText)); }

private:
    QLabel* IndicatorLabel(UINT nIndicator) const;

    QLabel* m_pCaps = nullptr;
    QLabel* m_pNum = nullptr;
    QLabel* m_pProfiling = nullptr;
    std::function<bool()> m_profilingOn;
    std::function<bool(UINT)> m_lockKeyOn;
};
