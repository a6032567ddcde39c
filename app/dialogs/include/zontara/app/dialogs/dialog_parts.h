// What the patch editor's dialogs share: their font, their OK and Cancel buttons (with the
// identifiers 1 and 2 as object names), and numbers read whole as the C library reads them.
#pragma once

#include <QtGui/QFont>

#include <string>

class QDialog;
class QDialogButtonBox;
class QPlainTextEdit;
class QString;

namespace ztr {

// Tahoma at 8 points, the font of the dialogs' templates.
QFont DialogFont();
// OK and Cancel, accepting and rejecting the dialog.
QDialogButtonBox* MakeOkCancel(QDialog& dialog);
// The text of a multi-line edit, lines ending in "\n". Unlike toPlainText() it keeps non-breaking
// spaces, which patch texts can hold, as what they are.
QString EditedPlainText(const QPlainTextEdit& edit);
// A floating-point number as strtod reads it in the C locale (leading white space, a sign,
// "inf", hexadecimal), with nothing after it but, when allowed, white space. FALSE for an empty
// text, a text that is no number and NaN.
bool ParseWholeDouble(const std::string& text, bool bTrailingBlanks, double* pValue);

}  // namespace ztr
