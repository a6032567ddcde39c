#include "platform/qt/ansi_string.h"

#include "platform/ansi_code_page.h"

namespace ztr {

QString AnsiToQString(std::string_view bytes) {
    const std::u16string text = AnsiToUtf16(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::string QStringToAnsi(const QString& text, bool* pLossy) {
    return Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<size_t>(text.size())),
                       pLossy);
}

}  // namespace ztr
