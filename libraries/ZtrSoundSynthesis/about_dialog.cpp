// The library's about box, the one every synthesis block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "synthesis_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildSynthesisAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About Sound Synthesis Blocks"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("<b>Zontara Sound Synthesis Library ver. 1.0</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Envelopes driven by MIDI notes, for one voice or several, and sound "
                       "buffers turned into numbers."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kSynthesisAboutDialog, BuildSynthesisAbout);
}

}  // namespace
