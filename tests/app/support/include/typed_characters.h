// Typing any character as a keyboard layout that has it would: QTest's key clicks know only the
// characters of ASCII.
#pragma once

#include <QtCore/QString>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace apptest {

inline void TypeCharacters(QWidget* pWidget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pWidget, &release);
    }
}

}  // namespace apptest
