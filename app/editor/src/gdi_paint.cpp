#include "zontara/app/editor/gdi_paint.h"

#include <QPainter>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

void DrawGdiRectangle(QPainter& dc, const RECT& rc) {
    const QRect area = ToQRect(rc);
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    // A cosmetic one-pixel pen covers width + 1 pixels: shrink by one so that the border stays
    // inside, as GDI keeps it.
    dc.drawRect(QRect(area.left(), area.top(), area.width() - 1, area.height() - 1));
}

}  // namespace ztr
