// The library's about box, the one every serial block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "serial_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildSerialAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara Serial Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara Serial Library 2.4</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Characters and strings to and from serial ports. Port numbers are mapped "
                       "to devices in the setting Serial Ports (COM1 is /dev/ttyS0 unless set)."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kSerialAboutDialog, BuildSerialAbout);
}

}  // namespace
