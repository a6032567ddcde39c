#include "set_extension_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <cmath>

namespace {

bool TakeNumber(QLineEdit* edit, double& value) {
    bool ok = false;
    const double number = edit->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = number;
    return true;
}

}  // namespace

CSetExtensionDlg::CSetExtensionDlg(QWidget* parent)
    : QDialog(parent), m_minEdit(new QLineEdit(this)), m_maxEdit(new QLineEdit(this)) {
    setWindowTitle("Set Extension");
    setObjectName("Set Extension");
    m_minEdit->setObjectName("25004");
    m_maxEdit->setObjectName("25005");
    auto* form = new QFormLayout(this);
    form->addRow("Min Value", m_minEdit);
    form->addRow("Max Value", m_maxEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetExtensionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSetExtensionDlg::reject);
}

int CSetExtensionDlg::exec() {
    m_minEdit->setText(QString::number(m_minValue, 'g', 15));
    m_maxEdit->setText(QString::number(m_maxValue, 'g', 15));
    return QDialog::exec();
}

void CSetExtensionDlg::accept() {
    double minimum = 0.0;
    double maximum = 0.0;
    if (!TakeNumber(m_minEdit, minimum) || !TakeNumber(m_maxEdit, maximum))
        return;
    m_minValue = minimum;
    m_maxValue = maximum;
    QDialog::accept();
}
