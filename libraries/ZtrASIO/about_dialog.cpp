// The library's about box, the one both blocks show, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "asio_clsids.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAsioAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About ASIO Blocks"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara ASIO Library ver. 1.0</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Low-latency sound input and output through one driver per process "
                       "(JACK or PipeWire-JACK)."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kAsioAboutDialog, BuildAsioAbout);
}

}  // namespace
