// The library's about box, the one every multicast block shows, registered when the library loads.
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "multicast_block.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

void BuildNetworkingAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Zontara Networking Library"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("<b>Zontara Networking Library</b>"), dialog));
    auto* body = new QLabel(QStringLiteral("The values of one output shared by many patches "
                                           "through groups of the multicast daemon "
                                           "zontara-castd."),
                            dialog);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

__attribute__((constructor)) void RegisterAboutDialog() {
    ZtrSetDialogTemplate(kNetworkingAboutDialog, BuildNetworkingAbout);
}

}  // namespace
