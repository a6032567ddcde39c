// The colour chooser of the drawing blocks' "Set color" command: the full chooser, opened on the
// user colour with the block's sixteen custom colours. Always shown on the GUI thread: a call from
// another thread waits there until the user closes it.
#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtWidgets/QColorDialog>

#include <atomic>

#include "draw_colour.h"

namespace ztr::addons {

namespace {

std::atomic<ColourChooserFn> g_chooser{nullptr};

QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

bool RunDialog(COLORREF* colour, COLORREF* customColours) {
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

}  // namespace

bool ChooseDrawColour(COLORREF* colour, COLORREF* customColours) {
    if (ColourChooserFn chooser = g_chooser.load()) {
        return chooser(colour, customColours);
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    if (QThread::currentThread() == app->thread()) {
        return RunDialog(colour, customColours);
    }
    bool chosen = false;
    QMetaObject::invokeMethod(
        app, [&] { chosen = RunDialog(colour, customColours); }, Qt::BlockingQueuedConnection);
    return chosen;
}

void SetDrawColourChooser(ColourChooserFn chooser) {
    g_chooser.store(chooser);
}

}  // namespace ztr::addons
