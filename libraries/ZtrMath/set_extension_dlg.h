// The Set Extension dialog: the minimum and maximum of a remap axis, edited modally. OK refuses a
// text that is not a number and keeps the dialog open on it.
#pragma once

#include <QDialog>

class QLineEdit;

class CSetExtensionDlg : public QDialog {
public:
    explicit CSetExtensionDlg(QWidget* parent);

    int exec() override;
    void accept() override;

    double m_minValue = 0.0;
    double m_maxValue = 0.0;

    QLineEdit* MinEdit() const { return m_minEdit; }
    QLineEdit* MaxEdit() const { return m_maxEdit; }

private:
    QLineEdit* m_minEdit;
    QLineEdit* m_maxEdit;
};
