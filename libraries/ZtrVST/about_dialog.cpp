// The library's about box, the one every plug-in block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "vst_host_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildVSTAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About VST Host"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara VST Host ver. 2.3</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Runs VST 2 plug-ins found in the plug-in folders as blocks."), dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kVSTAboutDialog, BuildVSTAbout);
}

}  // namespace
