// Stored text (bytes of the ANSI code page) to and from the strings Qt shows and edits.
#pragma once

#include <QtCore/QString>

#include <string>
#include <string_view>

namespace ztr {

QString AnsiToQString(std::string_view bytes);

// Text a user typed, in the code page; a character it cannot hold becomes '?' and *pLossy (when
// given) tells the caller, who warns the user once.
std::string QStringToAnsi(const QString& text, bool* pLossy = nullptr);

}  // namespace ztr
