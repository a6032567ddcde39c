// What the changers that show text (edit box, push button, drop-down list, check box) share: the
// font and text colour their record keeps, and how changing them shows. A changer's size follows
// its font, so a new font re-sizes it through its own SetRect.
//
// Not a class of its own to the archive: each kind names CParamChangerView as its base there, so
// stored records and class checks stay as they were.
#pragma once

#include "platform/types.h"
#include "zontara/app/editor/font_record.h"
#include "zontara/app/editor/param_changer_view.h"

class CTextParamChangerView : public CParamChangerView {
public:
    void SetFont(const LOGFONT& lf);
    void GetFont(LOGFONT& lf) const { lf = m_font.GetLogFont(); }
    const ztr::FontRecord& GetFontRecord() const { return m_font; }
    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }

protected:
    CTextParamChangerView() = default;
    // A changer placed in a patch starts in the patch's font and text colour.
    explicit CTextParamChangerView(CObjectViewOwner* pOwner);
    // A kind with a font of its own, for loading and for placing.
    explicit CTextParamChangerView(const LOGFONT& lf);
    CTextParamChangerView(CObjectViewOwner* pOwner, const LOGFONT& lf);

    ztr::FontRecord m_font;
    COLORREF m_textColor = 0;
};
