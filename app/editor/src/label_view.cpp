#include "zontara/app/editor/label_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <utility>

#include "platform/archive.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/changer_text_style.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CLabelView, CObjectView, 2)

namespace {

constexpr DWORD kLabelRecordVersion = 1;

RECT Normalized(const RECT& rc) {
    RECT out = rc;
    if (out.left > out.right) {
        std::swap(out.left, out.right);
    }
    if (out.top > out.bottom) {
        std::swap(out.top, out.bottom);
    }
    return out;
}

}  // namespace

CLabelView::CLabelView() = default;

CLabelView::CLabelView(CObjectViewOwner* pOwner) : CObjectView(pOwner), m_strText(kNewLabelText) {
    ztr::TakePatchTextStyle(pOwner, m_font, m_textColor);
}

CLabelView::~CLabelView() {
    delete m_pControl.data();
}

QLabel* CLabelView::GetControl() const {
    return m_pControl.data();
}

void CLabelView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kLabelRecordVersion;
        SerializeOwner(ar);
        ar << m_rect << GetText();
        m_font.Serialize(ar);
        ar << m_textColor;
        return;
    }
    DWORD version = 0;
    ar >> version;  // every version has the same record
    SerializeOwner(ar);
    RECT rect{};
    ar >> rect;
    SetRect(rect, FALSE);
    std::string text;
    ar >> text;
    SetText(text);
    m_font.Serialize(ar);
    ar >> m_textColor;
}

void CLabelView::CreateControl(QWidget* pParent) {
    DestroyControl();
    if (m_pOwner != nullptr) {
        m_nControlID = m_pOwner->NewControlID(this);
    }
    auto* const pLabel = new QLabel(pParent);
    pLabel->hide();
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setWordWrap(true);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setAutoFillBackground(true);
    pLabel->setText(ztr::AnsiToQString(m_strText));
    m_pControl = pLabel;
    MoveControl();
    ApplyFont();
    ApplyColours();
    pLabel->show();
}

void CLabelView::SetRect(const RECT& rect, BOOL bRepaint) {
    RECT sized = Normalized(rect);
    if (m_pControl != nullptr) {
        const QFontMetrics metrics(m_font.ToQFont());
        const LONG minWidth = metrics.horizontalAdvance(QString::fromLatin1(kMinimumSizeText));
        const LONG minHeight = metrics.height();
        if (static_cast<LONGLONG>(sized.right) - sized.left < minWidth) {
            sized.right = ztr::AddCoord(sized.left, minWidth);
        }
        if (static_cast<LONGLONG>(sized.bottom) - sized.top < minHeight) {
            sized.bottom = ztr::AddCoord(sized.top, minHeight);
        }
    }
    CObjectView::SetRect(sized, bRepaint);
    MoveControl();
}

void CLabelView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    if (m_pControl != nullptr) {
        RECT moved{ztr::AddCoord(m_rect.left, offset.cx), ztr::AddCoord(m_rect.top, offset.cy),
                   ztr::AddCoord(m_rect.right, offset.cx), ztr::AddCoord(m_rect.bottom, offset.cy)};
        LPtoDPRect(moved);
        m_pControl->setGeometry(ztr::ToQRect(moved));
    }
    CObjectView::MoveBy(offset, bKeepLinks);
}

void CLabelView::Detach() {
    DestroyControl();
    CObjectView::Detach();
}

void CLabelView::DestroyControl() {
    if (m_pControl == nullptr) {
        return;
    }
    m_strText = ztr::QStringToAnsi(m_pControl->text());
    delete m_pControl.data();
    m_pControl = nullptr;
    if (m_pOwner != nullptr && m_nControlID != 0) {
        m_pOwner->ReleaseControlID(m_nControlID);
    }
    m_nControlID = 0;
}

void CLabelView::Draw(QPainter& dc) {
    if (!m_bSelected) {
        return;
    }
    ztr::DrawGdiRectangle(dc,
                          RECT{ztr::AddCoord(m_rect.left, -1), ztr::AddCoord(m_rect.top, -1),
                               ztr::AddCoord(m_rect.right, 1), ztr::AddCoord(m_rect.bottom, 1)});
    if (m_pOwner == nullptr || !m_pOwner->IsPatchProtected()) {
        DrawAnchors(dc);
    }
}

void CLabelView::DrawScaled(QPainter& dc) {
    const QFont oldFont = dc.font();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setFont(m_font.ToQFont());
    dc.drawText(ztr::ToQRect(m_rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                ztr::AnsiToQString(GetText()));
    dc.setFont(oldFont);
}

std::string CLabelView::GetDescription(POINT /*point*/) {
    const LOGFONT& lf = m_font.GetLogFont();
    return "TextLabel; FontFaceName(" + std::string(lf.lfFaceName) + ");";
}

void CLabelView::SetText(const std::string& text) {
    m_strText = text;
    if (m_pControl != nullptr) {
        m_pControl->setText(ztr::AnsiToQString(text));
    }
}

std::string CLabelView::GetText() const {
    return m_pControl != nullptr ? ztr::QStringToAnsi(m_pControl->text()) : m_strText;
}

void CLabelView::SetFont(const LOGFONT& lf) {
    m_font.SetLogFont(lf);
    ApplyFont();
}

void CLabelView::SetTextColor(COLORREF color) {
    m_textColor = color;
    ApplyColours();
    Invalidate();
}

void CLabelView::ApplyFont() {
    if (m_pControl != nullptr) {
        m_pControl->setFont(m_font.ToQFont());
        m_pControl->update();
    }
}

void CLabelView::OnLockChanged(BOOL bLocked) {
    CObjectView::OnLockChanged(bLocked);
    ApplyColours();
}

void CLabelView::ApplyColours() {
    if (m_pControl == nullptr) {
        return;
    }
    // Shaded while the patch is edited, so that the label's extent shows; plain while it runs.
    constexpr COLORREF kWindowColor = 0x00FFFFFF;
    const bool bLocked = m_pOwner != nullptr && m_pOwner->IsPatchLocked();
    const COLORREF background =
        bLocked ? kWindowColor : CPatchView::Darken(kWindowColor, 10, 10, 10);
    QPalette palette = m_pControl->palette();
    palette.setColor(QPalette::WindowText, ztr::ToQColor(m_textColor));
    palette.setColor(QPalette::Window, ztr::ToQColor(background));
    m_pControl->setPalette(palette);
}

void CLabelView::MoveControl() {
    if (m_pControl == nullptr) {
        return;
    }
    RECT device = m_rect;
    LPtoDPRect(device);
    m_pControl->setGeometry(ztr::ToQRect(device));
}
