#include "addons_about.h"

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "media/ipl_blocks/imaging_about_dlg.h"
#include "zontara/sdk/gui/dialog_template.h"

namespace ztr::addons {

namespace {

QLabel* Line(QDialog* dialog, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), dialog);
    label->setWordWrap(true);
    return label;
}

QPushButton* Button(QDialog* dialog, const char* text, UINT id) {
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::number(id));
    return button;
}

void AddCloseButton(QDialog* dialog, QVBoxLayout* layout) {
    auto* close = new QPushButton(QStringLiteral("Close"), dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
}

// The icon at the left, the title, the add-on line and the makers to its right; the rest of the
// box goes into the returned column.
QVBoxLayout* BuildHead(QDialog* dialog, const char* title) {
    dialog->setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QString::number(kAddOnsIcon));
    icon->setPixmap(QIcon(QStringLiteral(":/ZtrAddOns/icons/%1").arg(kAddOnsIcon)).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(Line(dialog, title));
    column->addWidget(Line(dialog, kAddOnLine));
    column->addWidget(Line(dialog, kMakersLine));
    row->addLayout(column, 1);
    layout->addLayout(row);
    return column;
}

void ShowModal(UINT id) {
    const ZtrDialogTemplate build = ZtrFindDialogTemplate(id);
    if (build == nullptr) {
        return;
    }
    QDialog dialog;
    build(&dialog);
    dialog.exec();
}

void BuildImagingAbout(QDialog* dialog) {
    QVBoxLayout* column = BuildHead(dialog, kImagingTitle);
    column->addWidget(Line(dialog, kIplCredits));
    auto* buttons = new QHBoxLayout;
    QPushButton* version = Button(dialog, "Ipl version", kIplVersionButton);
    QObject::connect(version, &QPushButton::clicked, [] { ShowModal(kIplVersionDialog); });
    QPushButton* support = Button(dialog, "Support", kSupportButton);
    QObject::connect(support, &QPushButton::clicked, [] { ShowModal(kSupportDialog); });
    buttons->addWidget(version);
    buttons->addWidget(support);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void BuildPlainAbout(QDialog* dialog, const char* title) {
    QVBoxLayout* column = BuildHead(dialog, title);
    column->addWidget(new QLabel(QString::fromStdString(SupportText()), dialog));
}

void BuildMathAbout(QDialog* dialog) {
    BuildPlainAbout(dialog, kMathTitle);
}

void BuildGenericAbout(QDialog* dialog) {
    BuildPlainAbout(dialog, kGenericTitle);
}

void BuildIplVersion(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Intel IPL Version"));
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName(QString::number(kIplVersionEdit));
    text->setReadOnly(true);
    text->setPlainText(QString::fromStdString(IplVersionText()).remove(QLatin1Char('\r')));
    text->moveCursor(QTextCursor::End);
    layout->addWidget(text);
    AddCloseButton(dialog, layout);
}

void BuildSupport(QDialog* dialog) {
    dialog->setWindowTitle(QStringLiteral("Support"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QString::fromStdString(SupportText()), dialog));
    AddCloseButton(dialog, layout);
}

}  // namespace

std::string SupportText() {
    return "Kelvora Image and Sound Laboratory\n"
           "https://zontara.example.org\n"
           "e-mail: addons@zontara.example.org";
}

void RegisterAddOnsDialogs() {
    ZtrSetDialogTemplate(kGenericAboutDialog, BuildGenericAbout);
    ZtrSetDialogTemplate(kImagingAboutDialog, BuildImagingAbout);
    ZtrSetDialogTemplate(kSupportDialog, BuildSupport);
    ZtrSetDialogTemplate(kIplVersionDialog, BuildIplVersion);
    ZtrSetDialogTemplate(kMathAboutDialog, BuildMathAbout);
}

}  // namespace ztr::addons
