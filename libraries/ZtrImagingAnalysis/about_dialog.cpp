#include "about_dialog.h"

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAnalysisAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QString::number(kAnalysisAboutIcon));
    icon->setPixmap(QIcon(QStringLiteral(":/ZtrImagingAnalysis/icons/%1").arg(kAnalysisAboutIcon))
                        .pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    auto* title = new QLabel(QString::fromLatin1(kAnalysisAboutTitle), dialog);
    title->setWordWrap(true);
    text->addWidget(title);
    for (const char* line :
         {"Silhouettes, shape measures, optical flow,", "colour extraction and regions of interest",
          "for the Zontara patches."})
        text->addWidget(new QLabel(QString::fromLatin1(line), dialog));
    row->addLayout(text, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace

void ZtrRegisterAnalysisAboutDialog() {
    ZtrSetDialogTemplate(kAnalysisAboutDialog, BuildAnalysisAbout);
}
