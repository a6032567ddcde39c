// The library's about box, the one every MIDI block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "midi_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildMidiAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara MIDI Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara MIDI Library 2.3.1</b>"), dialog));
    auto* body = new QLabel(QStringLiteral("MIDI input and output through the ALSA sequencer, "
                                           "message operations, conversions and MIDI files."),
                            dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kMidiAboutDialog, BuildMidiAbout);
}

}  // namespace
