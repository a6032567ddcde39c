#include "filled_frame_colour.h"

#include <QtWidgets/QColorDialog>
#include <atomic>

namespace ztr::extras {
namespace {

std::atomic<FrameColourChooser> g_chooser{nullptr};

QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

}  // namespace

bool ChooseFrameColour(HWND parent, COLORREF* colour, COLORREF* customColours) {
    if (FrameColourChooser chooser = g_chooser.load()) {
        return chooser(parent, colour, customColours);
    }
    for (int i = 0; i < kFrameCustomColours; ++i) {
        QColorDialog::setCustomColor(i, ToQColor(customColours[i]));
    }
    QColorDialog dialog(ToQColor(*colour), qobject_cast<QWidget*>(static_cast<QObject*>(parent)));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < kFrameCustomColours; ++i) {
        customColours[i] = ToColorRef(QColorDialog::customColor(i));
    }
    if (chosen) {
        *colour = ToColorRef(dialog.selectedColor());
    }
    return chosen;
}

void SetFrameColourChooser(FrameColourChooser chooser) {
    g_chooser.store(chooser);
}

}  // namespace ztr::extras
