#include "char_format.h"

#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace le = ztr::le;

namespace {

constexpr DWORD kAllFields = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET |
                             CFM_FACE | CFM_COLOR | CFM_SIZE;
constexpr COLORREF kWindowText = 0x000000;

}  // namespace

CHARFORMAT DefaultCharFormat() {
    CHARFORMAT format{};
    format.cbSize = kCharFormatStoredSize;
    format.dwMask = kAllFields;
    format.yHeight = 170;
    format.crTextColor = kWindowText;
    format.bCharSet = 0;
    std::strcpy(format.szFaceName, "Tahoma");
    return format;
}

void StoreCharFormat(const CHARFORMAT& format, BYTE* out) {
    std::memset(out, 0, kCharFormatStoredSize);
    le::StoreU32(out, format.cbSize);
    le::StoreU32(out + 4, format.dwMask);
    le::StoreU32(out + 8, format.dwEffects);
    le::StoreI32(out + 12, format.yHeight);
    le::StoreI32(out + 16, format.yOffset);
    le::StoreU32(out + 20, format.crTextColor);
    out[24] = format.bCharSet;
    out[25] = format.bPitchAndFamily;
    std::memcpy(out + 26, format.szFaceName, sizeof format.szFaceName);
}

CHARFORMAT LoadCharFormat(const BYTE* data) {
    CHARFORMAT format{};
    format.cbSize = le::LoadU32(data);
    format.dwMask = le::LoadU32(data + 4);
    format.dwEffects = le::LoadU32(data + 8);
    format.yHeight = le::LoadI32(data + 12);
    format.yOffset = le::LoadI32(data + 16);
    format.crTextColor = le::LoadU32(data + 20);
    format.bCharSet = data[24];
    format.bPitchAndFamily = data[25];
    std::memcpy(format.szFaceName, data + 26, sizeof format.szFaceName);
    format.szFaceName[sizeof format.szFaceName - 1] = '\0';
    return format;
}

QFont FontOf(const CHARFORMAT& format) {
    QFont font;
    if ((format.dwMask & CFM_FACE) && format.szFaceName[0] != '\0')
        font.setFamily(QString::fromLocal8Bit(format.szFaceName));
    if ((format.dwMask & CFM_SIZE) && format.yHeight > 0)
        font.setPointSizeF(format.yHeight / 20.0);
    font.setBold((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD));
    font.setItalic((format.dwMask & CFM_ITALIC) && (format.dwEffects & CFE_ITALIC));
    font.setUnderline((format.dwMask & CFM_UNDERLINE) && (format.dwEffects & CFE_UNDERLINE));
    font.setStrikeOut((format.dwMask & CFM_STRIKEOUT) && (format.dwEffects & CFE_STRIKEOUT));
    return font;
}

QColor TextColorOf(const CHARFORMAT& format) {
    if (!(format.dwMask & CFM_COLOR) || (format.dwEffects & CFE_AUTOCOLOR))
        return ColorOf(kWindowText);
    return ColorOf(format.crTextColor);
}

CHARFORMAT CharFormatOf(const QFont& font, const QColor& color) {
    CHARFORMAT format = DefaultCharFormat();
    const QByteArray face = font.family().toLocal8Bit();
    std::memset(format.szFaceName, 0, sizeof format.szFaceName);
    std::strncpy(format.szFaceName, face.constData(), sizeof format.szFaceName - 1);
    format.yHeight = static_cast<LONG>(font.pointSizeF() * 20.0 + 0.5);
    format.dwEffects = (font.bold() ? CFE_BOLD : 0) | (font.italic() ? CFE_ITALIC : 0) |
                       (font.underline() ? CFE_UNDERLINE : 0) |
                       (font.strikeOut() ? CFE_STRIKEOUT : 0);
    format.crTextColor = ColorRefOf(color);
    return format;
}

QColor ColorOf(COLORREF color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

COLORREF ColorRefOf(const QColor& color) {
    return static_cast<COLORREF>(color.red()) | static_cast<COLORREF>(color.green()) << 8 |
           static_cast<COLORREF>(color.blue()) << 16;
}
