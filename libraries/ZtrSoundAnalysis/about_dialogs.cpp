// The library's two about boxes: the one of the blocks made with the partner firm and the
// laboratory's, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "sound_analysis_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAbout(QDialog* dialog, const QString& body) {
    const QString title = QStringLiteral("Zontara Sound Analysis Library ver. 2.4.1");
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title), dialog));
    auto* text = new QLabel(body, dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
}

void BuildPartnerAbout(QDialog* dialog) {
    BuildAbout(dialog, QStringLiteral("Spectral analysis: FFT and inverse FFT, spectral "
                                      "features, pitch, cues and filters."));
}

void BuildLaboratoryAbout(QDialog* dialog) {
    BuildAbout(dialog, QStringLiteral("Convolution, spectrum viewer and tone generators, on the "
                                      "signal layer over FFTW."));
}

__attribute__((constructor)) void RegisterAboutDialogs() {
    ZtrSetDialogTemplate(kPartnerAboutDialog, BuildPartnerAbout);
    ZtrSetDialogTemplate(kLaboratoryAboutDialog, BuildLaboratoryAbout);
}

}  // namespace
