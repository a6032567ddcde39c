#include "colour_chooser.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtWidgets/QColorDialog>

#include <atomic>

namespace ztr::analysis {

namespace {

std::atomic<ColourChooserFn> g_chooser{nullptr};

QColor ToQColor(COLORREF c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

COLORREF ToColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

bool RunDialog(COLORREF* colour, COLORREF* customColours) {
    for (int i = 0; i < kCustomColours; ++i)
        QColorDialog::setCustomColor(i, ToQColor(customColours[i]));
    QColorDialog dialog(ToQColor(*colour));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < kCustomColours; ++i)
        customColours[i] = ToColorRef(QColorDialog::customColor(i));
    if (chosen)
        *colour = ToColorRef(dialog.selectedColor());
    return chosen;
}

}  // namespace

bool ChooseColour(COLORREF* colour, COLORREF* customColours) {
    if (ColourChooserFn chooser = g_chooser.load())
        return chooser(colour, customColours);
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    if (QThread::currentThread() == app->thread())
        return RunDialog(colour, customColours);
    bool chosen = false;
    QMetaObject::invokeMethod(
        app, [&] { chosen = RunDialog(colour, customColours); }, Qt::BlockingQueuedConnection);
    return chosen;
}

void SetColourChooser(ColourChooserFn chooser) {
    g_chooser.store(chooser);
}

}  // namespace ztr::analysis
