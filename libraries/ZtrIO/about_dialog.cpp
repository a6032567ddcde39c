// The library's about box, the one every block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "io_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildIOAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About Zontara IO"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara IO Library ver. 2.3.0</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("The keyboard and the mouse of the X11 session as blocks."), dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kIOAboutDialog, BuildIOAbout);
}

}  // namespace
