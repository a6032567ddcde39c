#include "zontara/app/dialogs/dialog_parts.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <cstring>

#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

QFont ztr::DialogFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}

QDialogButtonBox* ztr::MakeOkCancel(QDialog& dialog) {
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return pButtons;
}

QString ztr::EditedPlainText(const QPlainTextEdit& edit) {
    QString text = edit.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

bool ztr::ParseWholeDouble(const std::string& text, bool bTrailingBlanks, double* pValue) {
    size_t nUsed = 0;
    const double dValue = ParseDouble(text, &nUsed);
    if (nUsed == 0 || std::isnan(dValue))
        return false;
    for (size_t i = nUsed; i < text.size(); ++i) {
        if (!bTrailingBlanks || std::strchr(" \t\n\v\f\r", text[i]) == nullptr)
            return false;
    }
    *pValue = dValue;
    return true;
}
