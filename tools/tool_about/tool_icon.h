// The icon of a small tool (its window and its About box) at every size the desktop asks for,
// each drawn anew rather than scaled down from the largest.
#pragma once

#include <QtGui/QIcon>

class QPainter;

namespace ztr::tools {

// Draws the tool's picture on a 64 by 64 square, antialiased.
using ToolIconDrawing = void (*)(QPainter& painter);

QIcon AssembleToolIcon(ToolIconDrawing draw);

}  // namespace ztr::tools
