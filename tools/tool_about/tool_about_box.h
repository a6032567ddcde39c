// The About box of the small tools: the tool's icon beside its version line, and OK.
#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>

namespace ztr::tools {

struct CToolAbout {
    const char* caption;
    const char* text;
    QIcon icon;
    // Wide enough that the caption is not cut in the title bar.
    int minimumWidth;
};

class CToolAboutBox : public QDialog {
public:
    CToolAboutBox(const CToolAbout& about, QWidget* parent);
};

}  // namespace ztr::tools
