// Where a modeless tool window was: its last screen rectangle in its own profile section as posX,
// posY, sizeX and sizeY (-1 when never saved), taken back only while its top-left corner is on a
// screen.
#pragma once

#include <QtCore/QRect>

class QWidget;

namespace ToolWindowRect {

QRect Read(const char* pszSection);
void Write(const char* pszSection, const QRect& rc);
// Gives the window the saved rectangle when its corner lies on the screens (bWorkArea: on the
// primary screen's work area).
void Restore(QWidget& window, const QRect& saved, bool bWorkArea);

}  // namespace ToolWindowRect
