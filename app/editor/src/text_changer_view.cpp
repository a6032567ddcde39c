#include "zontara/app/editor/text_changer_view.h"

#include "zontara/app/editor/changer_text_style.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CTextParamChangerView::CTextParamChangerView(CObjectViewOwner* pOwner) : CParamChangerView(pOwner) {
    ztr::TakePatchTextStyle(pOwner, m_font, m_textColor);
}

CTextParamChangerView::CTextParamChangerView(const LOGFONT& lf) : m_font(lf) {}

CTextParamChangerView::CTextParamChangerView(CObjectViewOwner* pOwner, const LOGFONT& lf)
    : CParamChangerView(pOwner), m_font(lf) {}

void CTextParamChangerView::SetFont(const LOGFONT& lf) {
    m_font.SetLogFont(lf);
    SetRect(m_rect, TRUE);
}

void CTextParamChangerView::SetTextColor(COLORREF color) {
    m_textColor = color;
    Invalidate();
}
