// Text extents for the changers that size themselves to their text (command button, check box,
// combo box), in logical units of the patch.
#pragma once

#include <string>

#include "platform/types.h"
#include "zontara/app/editor/font_record.h"

class QFont;

namespace ztr {

// The largest character height text is measured at: a damaged patch file may give any height,
// and no control is drawn larger than this.
inline constexpr int kMaxMeasuredPixelSize = 1000;

// The Qt font of the record for drawing and measuring, its height kept to kMaxMeasuredPixelSize.
QFont ChangerQFont(const FontRecord& font);

// Width and height of the single-line text in the font (height: one line, even for an empty
// text). Without a GUI application (no font database) an estimate from the character height.
SIZE MeasureChangerText(const FontRecord& font, const std::string& text);

}  // namespace ztr
