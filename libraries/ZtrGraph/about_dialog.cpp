// The library's about dialog (22000), registered when the library loads so that a block's About
// page has something to show.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "graph_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildGraphAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara Graph Library ver. 1.0"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara Graph Library ver. 1.0</b>"), dialog));
    auto* body = new QLabel(QStringLiteral("Plots of a vector against a vector, of a scalar "
                                           "against time and of a scalar against a scalar."),
                            dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addWidget(new QLabel(QStringLiteral("Lab. Kelvora - Qarn, Univ. of Velmora"), dialog));
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kGraphAboutDialog, BuildGraphAbout);
}

}  // namespace
