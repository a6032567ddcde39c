// The library's about box, the one every network block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "network_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildNetworkAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara Network Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara Network Library</b>"), dialog));
    auto* body = new QLabel(QStringLiteral("Any datatype streamed to another patch over TCP, "
                                           "and scalars and strings exchanged as OSC messages "
                                           "over UDP."),
                            dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kNetworkAboutDialog, BuildNetworkAbout);
}

}  // namespace
