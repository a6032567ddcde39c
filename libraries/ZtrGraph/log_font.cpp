#include "log_font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace {

constexpr DWORD kFaceOffset = 28;
constexpr int kScreenDpi = 96;
constexpr BYTE kDefaultCharSet = 1;

}  // namespace

void StoreLogFont(const LOGFONT& font, BYTE* out) {
    ztr::le::StoreU32(out + 0, static_cast<DWORD>(font.lfHeight));
    ztr::le::StoreU32(out + 4, static_cast<DWORD>(font.lfWidth));
    ztr::le::StoreU32(out + 8, static_cast<DWORD>(font.lfEscapement));
    ztr::le::StoreU32(out + 12, static_cast<DWORD>(font.lfOrientation));
    ztr::le::StoreU32(out + 16, static_cast<DWORD>(font.lfWeight));
    const BYTE bytes[8] = {font.lfItalic,  font.lfUnderline,     font.lfStrikeOut,
                           font.lfCharSet, font.lfOutPrecision,  font.lfClipPrecision,
                           font.lfQuality, font.lfPitchAndFamily};
    std::memcpy(out + 20, bytes, sizeof bytes);
    std::memcpy(out + kFaceOffset, font.lfFaceName, sizeof font.lfFaceName);
}

LOGFONT LoadLogFont(const BYTE* in) {
    LOGFONT font;
    font.lfHeight = ztr::le::LoadI32(in + 0);
    font.lfWidth = ztr::le::LoadI32(in + 4);
    font.lfEscapement = ztr::le::LoadI32(in + 8);
    font.lfOrientation = ztr::le::LoadI32(in + 12);
    font.lfWeight = ztr::le::LoadI32(in + 16);
    font.lfItalic = in[20];
    font.lfUnderline = in[21];
    font.lfStrikeOut = in[22];
    font.lfCharSet = in[23];
    font.lfOutPrecision = in[24];
    font.lfClipPrecision = in[25];
    font.lfQuality = in[26];
    font.lfPitchAndFamily = in[27];
    std::memcpy(font.lfFaceName, in + kFaceOffset, sizeof font.lfFaceName);
    // A damaged record must not leave the face name without its end.
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    return font;
}

LOGFONT DefaultLabelFont() {
    LOGFONT font;
    // Tenths of a point to pixels, as the point-font call does on the screen.
    font.lfHeight = -((85 * kScreenDpi + 360) / 720);
    font.lfCharSet = kDefaultCharSet;
    std::strcpy(font.lfFaceName, "Tahoma");
    return font;
}

QFont QFontOf(const LOGFONT& font) {
    QFont result(QString::fromLatin1(font.lfFaceName));
    // A positive height is the cell height, of which the character height is about 4/5.
    const int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight * 4 / 5;
    result.setPixelSize(std::clamp(height, 1, 1000));
    if (font.lfWeight > 0) {
        result.setWeight(static_cast<QFont::Weight>(std::clamp<int>(font.lfWeight, 100, 900)));
    }
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    return result;
}

LOGFONT LogFontOf(const QFont& font) {
    LOGFONT result;
    int pixels = font.pixelSize();
    if (pixels <= 0) {
        pixels = static_cast<int>(font.pointSizeF() * kScreenDpi / 72.0 + 0.5);
    }
    result.lfHeight = -std::max(pixels, 1);
    result.lfWeight = font.weight();
    result.lfItalic = font.italic() ? 1 : 0;
    result.lfUnderline = font.underline() ? 1 : 0;
    result.lfStrikeOut = font.strikeOut() ? 1 : 0;
    result.lfCharSet = kDefaultCharSet;
    const QByteArray face = font.family().toLatin1();
    std::strncpy(result.lfFaceName, face.constData(), sizeof result.lfFaceName - 1);
    return result;
}
