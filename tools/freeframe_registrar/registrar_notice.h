// The registrar's message boxes: an information box or an error box (titled "Error"), window
// modal on its parent, which runs `then` once the user has closed it.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ztr::freeframe_registrar {

void ShowNotice(QWidget* parent, const QString& title, const QString& text, bool error,
                std::function<void()> then);

// The error box of a failure that ends the program's work.
inline void ShowFailure(QWidget* parent, const QString& text, std::function<void()> then) {
    ShowNotice(parent, QStringLiteral("Error"), text, true, std::move(then));
}

}  // namespace ztr::freeframe_registrar
