// The library's about box, the one every audio tool block shows, registered when the library
// loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "atools_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAToolsAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara ATools Library ver. 1.1"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara ATools Library ver. 1.1</b>"), dialog));
    auto* body = new QLabel(
        QStringLiteral("Audio tools: long and delayed buffers, levels, buffer arithmetic, a "
                       "low-pass filter and sample export."),
        dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kAToolsAboutDialog, BuildAToolsAbout);
}

}  // namespace
