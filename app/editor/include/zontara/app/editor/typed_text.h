// Text a user typed into a field that the patch stores (labels, comments, changer texts, string
// values): stored text is bytes of the ANSI code page, so the typed text is encoded to it here.
#pragma once

#include <QtCore/QString>

#include <string>

// A character the code page cannot hold becomes '?' and the user is warned in the message bar.
// A field that applies its text at every keystroke passes its own flag so that the user is
// warned once while editing, not at every key.
std::string StoredTextFromTyped(const QString& text, bool* pbWarned = nullptr);
