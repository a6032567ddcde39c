#include "zontara/app/editor/changer_text_metrics.h"

#include "platform/qt/ansi_string.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cstdlib>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

QFont ChangerQFont(const FontRecord& font) {
    QFont qfont = font.ToQFont();
    if (qfont.pixelSize() > kMaxMeasuredPixelSize) {
        qfont.setPixelSize(kMaxMeasuredPixelSize);
    }
    return qfont;
}

SIZE MeasureChangerText(const FontRecord& font, const std::string& text) {
    if (QGuiApplication::instance() == nullptr) {
        const LONG height = font.GetLogFont().lfHeight;
        const LONG pixels =
            height == 0 ? 13 : std::min<LONG>(std::labs(height), kMaxMeasuredPixelSize);
        return SIZE{static_cast<LONG>(text.size()) * (pixels / 2 + 1), pixels + pixels / 4};
    }
    const QFontMetrics metrics(ChangerQFont(font));
    return SIZE{metrics.horizontalAdvance(ztr::AnsiToQString(text)), metrics.height()};
}

}  // namespace ztr
