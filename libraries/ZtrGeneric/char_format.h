// The character format of the string display's text, kept in the block's private data in the
// rich-edit control's record layout (60 bytes, little-endian), and its meaning as a Qt font.
#pragma once

#include <QColor>
#include <QFont>

#include "platform/types.h"

// Mask bits: which fields of the record are meant.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
// Effect bits.
inline constexpr DWORD CFE_BOLD = 0x0001;
inline constexpr DWORD CFE_ITALIC = 0x0002;
inline constexpr DWORD CFE_UNDERLINE = 0x0004;
inline constexpr DWORD CFE_STRIKEOUT = 0x0008;
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

struct CHARFORMAT {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;  // twips (1/20 point)
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[32];
};

inline constexpr DWORD kCharFormatStoredSize = 60;

// What the font dialog gives for "Tahoma" at 8.5 points in the window-text colour.
CHARFORMAT DefaultCharFormat();
void StoreCharFormat(const CHARFORMAT& format, BYTE* out);
// The face name always ends within its field.
CHARFORMAT LoadCharFormat(const BYTE* data);

QFont FontOf(const CHARFORMAT& format);
QColor TextColorOf(const CHARFORMAT& format);
// The record for a font and colour picked by the user.
CHARFORMAT CharFormatOf(const QFont& font, const QColor& color);

QColor ColorOf(COLORREF color);
COLORREF ColorRefOf(const QColor& color);
