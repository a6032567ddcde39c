// The library's about box (dialog 22000), the one every cue block shows, registered when the
// library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "audio_cues_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAudioCuesAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About Audio Cues"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QString(), dialog));
    layout->addWidget(new QLabel(QStringLiteral("<b>ZtrAudioCues</b>"), dialog));
    layout->addWidget(new QLabel(
        QStringLiteral("Expressive cues of a performance: tempo, articulation, level and attack, "
                       "note by note,"),
        dialog));
    layout->addWidget(new QLabel(
        QStringLiteral("mapped onto an emotion space and classified by a state model."), dialog));
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kAudioCuesAboutDialog, BuildAudioCuesAbout);
}

}  // namespace
