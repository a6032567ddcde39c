// The font record of patch files: the first 28 bytes of a Windows LOGFONT, then the face name as
// an archive string. Labels, controls and the patch view keep their fonts in this form, so that a
// loaded font stores back byte for byte.
#pragma once

#include <string>

#include "platform/types.h"

class CArchive;
class QFont;

inline constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];  // NUL-terminated
};

namespace ztr {

// A font as the patch keeps it. The LOGFONT's face name holds at most 31 bytes; the full name
// read from a file is kept beside it and stored back unchanged until the font is replaced.
class FontRecord {
public:
    FontRecord();
    explicit FontRecord(const LOGFONT& lf);

    const LOGFONT& GetLogFont() const { return m_lf; }
    // Replaces the font; the face name becomes the LOGFONT's.
    void SetLogFont(const LOGFONT& lf);
    const std::string& GetFaceName() const { return m_faceName; }

    // Stores or loads the record by the archive's direction.
    void Serialize(CArchive& ar);

    // The Qt font that draws like the LOGFONT (heights in pixels: negative for the character
    // height, positive for the cell height, 0 for the default size).
    QFont ToQFont() const;

    friend bool operator==(const FontRecord& a, const FontRecord& b);

private:
    LOGFONT m_lf;
    std::string m_faceName;
};

}  // namespace ztr
