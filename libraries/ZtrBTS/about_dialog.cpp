// The library's about box, the one every crosspoint block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "bts_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildBtsAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara BTS Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara BTS Library 2.4</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("The programming protocol of the BTS audio/video crosspoint switcher: "
                       "its commands, for a serial output block to send."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kBtsAboutDialog, BuildBtsAbout);
}

}  // namespace
