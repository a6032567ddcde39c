// The stick figure behind the check boxes of CentroidsCalc's dialog: white on black, a red
// bounding rectangle and a red cross under each body point's box, 121 x 180 pixels.
#pragma once

#include <QtGui/QPixmap>

namespace ztr::analysisextras {

QPixmap DrawStickFigure();

}  // namespace ztr::analysisextras
