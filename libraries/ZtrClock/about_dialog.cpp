// The library's about box, the one every clock block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "clock_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildClockAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara Clock Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara Clock Library 2.2</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral(
            "Periodic clocks: generated on the timer, followed from an outside clock or a "
            "sound stream, multiplied and demultiplied."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kClockAboutDialog, BuildClockAbout);
}

}  // namespace
