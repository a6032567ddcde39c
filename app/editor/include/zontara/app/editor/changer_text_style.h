// The text style an object of a patch that shows text (a label, or a changer with a caption or a
// box) starts with when the user places it: the patch's own font and text colour. An object made
// for loading has no owner yet and keeps its defaults until its record is read.
#pragma once

#include "platform/types.h"
#include "zontara/app/editor/font_record.h"
#include "zontara/app/editor/object_view.h"

namespace ztr {

inline void TakePatchTextStyle(const CObjectViewOwner* pOwner, FontRecord& font, COLORREF& color) {
    if (pOwner != nullptr) {
        font = pOwner->GetPatchFont();
        color = pOwner->GetPatchTextColor();
    }
}

}  // namespace ztr
