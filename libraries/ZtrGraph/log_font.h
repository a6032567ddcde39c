// The label font as patches keep it: a 60-byte Windows font record (LOGFONT), kept as bytes so
// that a patch written elsewhere loads unchanged, and the Qt font it stands for.
#pragma once

#include <QFont>

#include "platform/types.h"

struct LOGFONT {
    LONG lfHeight = 0;  // < 0: character height in pixels; > 0: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;  // tenths of a degree
    LONG lfOrientation = 0;
    LONG lfWeight = 0;  // 0: the default weight, 400 normal, 700 bold
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

inline constexpr DWORD kLogFontStoredSize = 60;

void StoreLogFont(const LOGFONT& font, BYTE* out);
LOGFONT LoadLogFont(const BYTE* in);

// The font of an 8.5 point "Tahoma" on a screen of 96 pixels per inch.
LOGFONT DefaultLabelFont();

// The Qt font of the record (pixel sized), and the record of a Qt font.
QFont QFontOf(const LOGFONT& font);
LOGFONT LogFontOf(const QFont& font);
