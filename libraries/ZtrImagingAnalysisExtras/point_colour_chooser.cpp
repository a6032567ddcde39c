#include "point_colour_chooser.h"

#include <QtWidgets/QColorDialog>

namespace ztr::analysisextras {
namespace {

QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

}  // namespace

bool ChoosePointColour(COLORREF* colour, COLORREF* customColours) {
    for (int i = 0; i < kCustomColours; ++i) {
        QColorDialog::setCustomColor(i, ToQColor(customColours[i]));
    }
    QColorDialog dialog(ToQColor(*colour));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < kCustomColours; ++i) {
        customColours[i] = ToColorRef(QColorDialog::customColor(i));
    }
    if (chosen) {
        *colour = ToColorRef(dialog.selectedColor());
    }
    return chosen;
}

}  // namespace ztr::analysisextras
