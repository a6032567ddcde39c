// The daemon's About box: the program's name and its version.
#pragma once

#include <QtWidgets/QDialog>

namespace ztr::cast {

class CAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit CAboutBox(QWidget* parent = nullptr);
};

}  // namespace ztr::cast
