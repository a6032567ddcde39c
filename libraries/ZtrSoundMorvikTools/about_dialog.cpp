// The library's about box (dialog 22000), the one every block of the library shows, registered
// when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "morvik_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildMorvikAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About Morvik Tools"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>ZtrSoundMorvikTools</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Harmonic analysis and resynthesis of mono sound: partials found frame by "
                       "frame, written to and played from .mvk2 analysis files, with pitch shift "
                       "and time stretch."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kMorvikAboutDialog, BuildMorvikAbout);
}

}  // namespace
