#include "zontara/app/editor/font_record.h"

#include <QFont>
#include <algorithm>
#include <cstring>

#include "platform/archive.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

std::string FaceNameOf(const LOGFONT& lf) {
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

void CopyFaceName(LOGFONT& lf, const std::string& name) {
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    const size_t n = std::min(name.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, name.data(), n);
}

}  // namespace

FontRecord::FontRecord() : m_lf{} {}

FontRecord::FontRecord(const LOGFONT& lf) : m_lf{} {
    SetLogFont(lf);
}

void FontRecord::SetLogFont(const LOGFONT& lf) {
    m_lf = lf;
    m_faceName = FaceNameOf(lf);
    CopyFaceName(m_lf, m_faceName);
}

void FontRecord::Serialize(CArchive& ar) {
    LONG* const longs[] = {&m_lf.lfHeight, &m_lf.lfWidth, &m_lf.lfEscapement, &m_lf.lfOrientation,
                           &m_lf.lfWeight};
    BYTE* const bytes[] = {&m_lf.lfItalic,  &m_lf.lfUnderline,     &m_lf.lfStrikeOut,
                           &m_lf.lfCharSet, &m_lf.lfOutPrecision,  &m_lf.lfClipPrecision,
                           &m_lf.lfQuality, &m_lf.lfPitchAndFamily};
    if (ar.IsStoring()) {
        for (LONG* p : longs) {
            ar << *p;
        }
        for (BYTE* p : bytes) {
            ar << *p;
        }
        ar << m_faceName;
        return;
    }
    LOGFONT lf{};
    LONG* const loadLongs[] = {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation,
                               &lf.lfWeight};
    BYTE* const loadBytes[] = {&lf.lfItalic,  &lf.lfUnderline,     &lf.lfStrikeOut,
                               &lf.lfCharSet, &lf.lfOutPrecision,  &lf.lfClipPrecision,
                               &lf.lfQuality, &lf.lfPitchAndFamily};
    for (LONG* p : loadLongs) {
        ar >> *p;
    }
    for (BYTE* p : loadBytes) {
        ar >> *p;
    }
    std::string faceName;
    ar >> faceName;
    // Only a complete record replaces the font.
    CopyFaceName(lf, faceName);
    m_lf = lf;
    m_faceName = std::move(faceName);
}

QFont FontRecord::ToQFont() const {
    QFont font(QString::fromStdString(FaceNameOf(m_lf)));
    if (m_lf.lfHeight != 0 && m_lf.lfHeight != static_cast<LONG>(0x80000000)) {
        font.setPixelSize(std::max(1, m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight));
    }
    if (m_lf.lfWeight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(m_lf.lfWeight, 1, 1000)));
    }
    font.setItalic(m_lf.lfItalic != 0);
    font.setUnderline(m_lf.lfUnderline != 0);
    font.setStrikeOut(m_lf.lfStrikeOut != 0);
    return font;
}

bool operator==(const FontRecord& a, const FontRecord& b) {
    return a.m_faceName == b.m_faceName &&
           std::memcmp(&a.m_lf, &b.m_lf, offsetof(LOGFONT, lfFaceName)) == 0;
}

}  // namespace ztr
