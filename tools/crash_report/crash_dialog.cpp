#include "crash_dialog.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

void BuildCrashDialog(QDialog& dialog, const std::string& strPath, const std::string& strError) {
    dialog.setWindowTitle("Zontara System");
    auto* pLayout = new QVBoxLayout(&dialog);
    pLayout->addWidget(new QLabel(
        strError.empty() ? "An unrecoverable error occured.\nA detailed description of the "
                           "problem has been written in file"
                         : "An unrecoverable error occured.\nNo description of the problem "
                           "could be written in file"));
    auto* pPath = new QLabel(QString::fromStdString(strPath));
    pPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pLayout->addWidget(pPath);
    if (!strError.empty()) {
        pLayout->addWidget(new QLabel(QString::fromStdString(strError)));
    }
    pLayout->addWidget(new QLabel("The application will now terminate."));
    auto* pOk = new QPushButton("Ok");
    QObject::connect(pOk, &QPushButton::clicked, &dialog, &QDialog::accept);
    pLayout->addWidget(pOk, 0, Qt::AlignHCenter);
}
