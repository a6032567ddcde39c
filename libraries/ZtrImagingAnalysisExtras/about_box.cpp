#include "about_box.h"

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "analysis_extras_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QString::number(kAnalysisExtrasAboutIcon));
    icon->setPixmap(
        QIcon(QStringLiteral(":/ZtrImagingAnalysisExtras/icons/%1").arg(kAnalysisExtrasAboutIcon))
            .pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    for (const char* line : {"",
                             "Zontara Image Analysis Extras: centroids, chroma key, colour "
                             "tracking, pattern matching and points",
                             "Based on the Intel OpenCV Library", "for the Zontara patches."}) {
        text->addWidget(new QLabel(QString::fromLatin1(line), dialog));
    }
    row->addLayout(text, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace

void ZtrRegisterAnalysisExtrasAboutBox() {
    ZtrSetDialogTemplate(ztr::analysisextras::kAboutBox, BuildAbout);
}
