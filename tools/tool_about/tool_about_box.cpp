#include "tool_about_box.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace ztr::tools {

CToolAboutBox::CToolAboutBox(const CToolAbout& about, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(about.caption));
    setWindowIcon(about.icon);
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(about.icon.pixmap(32, 32));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(new QLabel(QString::fromUtf8(about.text), this), 0, 1);
    layout->setColumnStretch(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons, 1, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setFixedSize(sizeHint().expandedTo(QSize(about.minimumWidth, 0)));
}

}  // namespace ztr::tools
