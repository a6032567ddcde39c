// The registrar's windows as a test finds them: each is a top-level window of its own (window
// modal on its parent, when it has one).
#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace registrartest {

// The visible top-level window of type W (and title, when given); null when none shows.
template <class W>
W* Visible(const QString& title = {}) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* typed = dynamic_cast<W*>(widget);
        if (typed != nullptr && typed->isVisible() &&
            (title.isEmpty() || typed->windowTitle() == title)) {
            return typed;
        }
    }
    return nullptr;
}

// The same once it shows; null after five seconds.
template <class W>
W* Shown(const QString& title = {}) {
    W* found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = Visible<W>(title)) != nullptr; }, 5000)) {
        return nullptr;
    }
    return found;
}

}  // namespace registrartest
