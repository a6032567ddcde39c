// The library's about box, the one the HumanGlove block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "human_glove.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildGloveAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara HumanGlove Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara HumanGlove Library 1.0</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Reads the 24 sensors of the HumanGlove data glove (Humanware) over a "
                       "serial port, at 38400 baud."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kGloveAboutDialog, BuildGloveAbout);
}

}  // namespace
