// The library's about box, the one every block of it shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "sound_format_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildDirectSoundAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About DirectSound Blocks"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("<b>Zontara DirectSound Library ver. 2.2</b>"), dialog));
    auto* body =
        new QLabel(QStringLiteral("Sound capture and playback through the audio devices."), dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kSoundAboutDialog, BuildDirectSoundAbout);
}

}  // namespace
