// The Profiling page of a block dialog: one read-only text with the execution figures of the
// block and of its scheduler thread from the last run.
#pragma once

#include <QtWidgets/QWidget>

class CBlockInstance;
class QPlainTextEdit;

class CBlockProfilingPane : public QWidget {
public:
    static constexpr const char* kNoInfoText = "No profiling info available.";

    explicit CBlockProfilingPane(QWidget* pParent = nullptr);
    void Fill(CBlockInstance* pInstance);
    QString GetText() const;

private:
    QPlainTextEdit* m_pText;
};
