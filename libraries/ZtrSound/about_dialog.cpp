// The library's about box, the one every sound block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "sound_format_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildSoundAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About Sound Blocks"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara Sound Library ver. 2.2</b>"), dialog));
    auto* body =
        new QLabel(QStringLiteral("Sound devices, WAV files, generators and clocks."), dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kSoundAboutDialog, BuildSoundAbout);
}

}  // namespace
