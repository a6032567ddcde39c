// The library's two about dialogs (the one most blocks show, and the one of the switches),
// registered when the library loads so that a block's About page has something to show.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "generic_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildAbout(QDialog* dialog, const QString& title, const QString& text) {
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    auto* name = new QLabel(QStringLiteral("<b>Zontara Generic Blocks</b>"), dialog);
    auto* body = new QLabel(text, dialog);
    body->setWordWrap(true);
    layout->addWidget(name);
    layout->addWidget(body);
    layout->addWidget(new QLabel(QStringLiteral("Version 2.2"), dialog));
    layout->addStretch(1);
}

void BuildGenericAbout(QDialog* dialog) {
    BuildAbout(dialog, QStringLiteral("About Generic Blocks"),
               QStringLiteral("Lists, strings, switches, couplers, timing, process launch and "
                              "quit, recording and replay of any datatype stream."));
}

void BuildSwitchAbout(QDialog* dialog) {
    BuildAbout(
        dialog, QStringLiteral("About Switches"),
        QStringLiteral(
            "Routes one of several inputs to an output, or an input to one of several outputs."));
}

__attribute__((constructor)) void RegisterAboutDialogs() {
    ZtrSetDialogTemplate(kGenericAboutDialog, BuildGenericAbout);
    ZtrSetDialogTemplate(kSwitchAboutDialog, BuildSwitchAbout);
}

}  // namespace
