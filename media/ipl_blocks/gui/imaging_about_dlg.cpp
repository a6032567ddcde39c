#include "media/ipl_blocks/imaging_about_dlg.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <atomic>

#include "media/ipl.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace {

std::atomic<const char*> g_titleLine{""};

QPlainTextEdit* ReadOnlyText(QDialog* dialog, UINT id, const std::string& text) {
    auto* edit = new QPlainTextEdit(dialog);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The lines end in "\r\n" as the text is kept; the box shows them as plain lines.
    edit->setPlainText(QString::fromStdString(text).remove(QLatin1Char('\r')));
    return edit;
}

std::string Line(const std::string& text) {
    return text + "\r\n";
}

std::string OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

std::string ImagingAboutText(const char* titleLine) {
    std::string text;
    text += Line(OrEmpty(titleLine));
    text += Line("Based on the Intel IPL - Image Processing Library");
    text += Line("Kelvora Image and Sound Laboratory");
    text += Line("Department of Media Computing");
    text += Line("Faculty of Engineering");
    text += Line("Zontara Institute");
    text += Line("");
    text += Line("Developers:");
    text += Line("\tThe Zontara imaging team");
    text += Line("");
    text += Line("https://zontara.example.org");
    text += Line("e-mail: imaging@zontara.example.org");
    return text;
}

std::string IplVersionText() {
    const IPLLibVersion* version = iplGetLibVersion();
    std::string text = Line("Intel IPL version");
    text += Line("major.minor.build = " + std::to_string(version->major) + "." +
                 std::to_string(version->minor) + "." + std::to_string(version->build));
    text += Line("Name: " + OrEmpty(version->Name));
    text += Line("Version: " + OrEmpty(version->Version));
    text += Line("Internal version: " + OrEmpty(version->InternalVersion));
    text += Line("Build date: " + OrEmpty(version->BuildDate));
    text += Line("Call conv: " + OrEmpty(version->CallConv));
    return text;
}

void ZtrRegisterImagingAboutDialog(const char* titleLine) {
    g_titleLine = titleLine != nullptr ? titleLine : "";
    ZtrSetDialogTemplate(kImagingAboutDialog, ZtrBuildImagingAboutDialog);
}

void ZtrBuildImagingAboutDialog(QDialog* dialog) {
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout;
    auto* logo = new QLabel(dialog);
    logo->setPixmap(dialog->windowIcon().pixmap(32, 32));
    top->addWidget(logo);
    top->addStretch(1);
    auto* version = new QPushButton(QStringLiteral("Intel IPL version..."), dialog);
    version->setObjectName(QString::number(kIplVersionButton));
    QObject::connect(version, &QPushButton::clicked, [] { ZtrShowIplVersionDialog(); });
    top->addWidget(version);
    layout->addLayout(top);
    layout->addWidget(ReadOnlyText(dialog, kImagingAboutText, ImagingAboutText(g_titleLine)));
}

void ZtrShowIplVersionDialog() {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("About Intel IPL"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(ReadOnlyText(&dialog, kIplVersionText, IplVersionText()));
    auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    dialog.exec();
}
