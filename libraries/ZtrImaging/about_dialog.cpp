#include "about_dialog.h"

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "media/ipl_blocks/imaging_about_dlg.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildQuorrinAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QString::number(kQuorrinAboutIcon));
    icon->setPixmap(
        QIcon(QStringLiteral(":/ZtrImaging/icons/%1").arg(kQuorrinAboutIcon)).pixmap(32, 32));
    top->addWidget(icon);
    top->addStretch(1);
    auto* version = new QPushButton(QStringLiteral("About Intel IPL..."), dialog);
    version->setObjectName(QString::number(kQuorrinIplButton));
    QObject::connect(version, &QPushButton::clicked, [] { ZtrShowIplVersionDialog(); });
    top->addWidget(version);
    layout->addLayout(top);

    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName(QString::number(kQuorrinAboutText));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The credits keep their "\r\n" line ends; the box shows plain lines.
    text->setPlainText(
        QString::fromStdString(ImagingAboutText(kQuorrinTitleLine)).remove(QLatin1Char('\r')));
    layout->addWidget(text);
}

}  // namespace

void ZtrRegisterQuorrinAboutDialog() {
    ZtrSetDialogTemplate(kQuorrinAboutDialog, BuildQuorrinAbout);
}
