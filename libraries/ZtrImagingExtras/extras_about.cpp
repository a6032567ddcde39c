#include "extras_about.h"

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "extras_freeimage.h"
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace ztr::extras {

namespace {

void BuildExtrasAbout(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QString::number(kExtrasAboutIcon));
    icon->setPixmap(
        QIcon(QStringLiteral(":/ZtrImagingExtras/icons/%1").arg(kExtrasAboutIcon)).pixmap(32, 32));
    top->addWidget(icon);
    top->addStretch(1);
    auto* version = new QPushButton(QStringLiteral("Intel IPL version..."), dialog);
    version->setObjectName(QString::number(kIplVersionButton));
    QObject::connect(version, &QPushButton::clicked, [] { ZtrShowIplVersionDialog(); });
    top->addWidget(version);
    layout->addLayout(top);

    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName(QString::number(kImagingAboutText));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The credits keep their "\r\n" line ends; the box shows plain lines.
    text->setPlainText(QString::fromStdString(ExtrasAboutText()).remove(QLatin1Char('\r')));
    layout->addWidget(text);
}

}  // namespace

std::string ExtrasAboutText() {
    std::string text = "\r\n";
    text += "Based on the Intel IPL - Image Processing Library\r\n";
    text += PictureLibraryNotice() + "\r\n";
    text += "Kelvora Image and Sound Laboratory\r\n";
    text += "Department of Media Computing\r\n";
    text += "Faculty of Engineering\r\n";
    text += "Zontara Institute\r\n";
    text += "\r\n";
    text += "Developers:\r\n";
    text += "\tThe Zontara imaging team\r\n";
    text += "\r\n";
    text += "https://zontara.example.org\r\n";
    text += "e-mail: imaging@zontara.example.org\r\n";
    return text;
}

void RegisterExtrasAboutDialog() {
    ZtrSetDialogTemplate(kImagingAboutDialog, BuildExtrasAbout);
}

}  // namespace ztr::extras
