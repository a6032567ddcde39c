#include "zontara/app/shell/alt_accelerators.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <algorithm>

#include "zontara/app/shell/new_window_placer.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CAltAccelerators::CAltAccelerators(QWidget& window, std::function<void(QAction*)> run)
    : QObject(&window), m_window(window), m_run(std::move(run)) {
    if (QCoreApplication* pApp = QCoreApplication::instance()) {
        pApp->installEventFilter(this);
    }
}

CAltAccelerators::~CAltAccelerators() {
    if (QCoreApplication* pApp = QCoreApplication::instance()) {
        pApp->removeEventFilter(this);
    }
}

void CAltAccelerators::Add(QAction* pAction) {
    const QKeySequence shortcut = pAction->shortcut();
    if (shortcut.count() == 1 && shortcut[0].keyboardModifiers() == Qt::AltModifier &&
        std::find(m_actions.begin(), m_actions.end(), pAction) == m_actions.end()) {
        m_actions.push_back(pAction);
    }
}

QAction* CAltAccelerators::Match(QObject* pWatched, const QKeyEvent& key) const {
    if (key.modifiers() != Qt::AltModifier) {
        return nullptr;
    }
    // The key goes to the focus widget, or to the window itself when nothing has the focus.
    const QWidget* pWindow = nullptr;
    if (const auto* pWidget = qobject_cast<const QWidget*>(pWatched)) {
        pWindow = pWidget->window();
    } else if (pWatched != nullptr && pWatched == m_window.windowHandle()) {
        pWindow = &m_window;
    }
    // The windows the patch's blocks opened take the frame's keys too.
    if (pWindow != &m_window &&
        (pWindow == nullptr || !CNewWindowPlacer::IsOutputWindow(*pWindow))) {
        return nullptr;
    }
    const QKeySequence pressed(key.keyCombination());
    for (QAction* pAction : m_actions) {
        if (pAction->shortcut() == pressed) {
            return pAction;
        }
    }
    return nullptr;
}

bool CAltAccelerators::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
        return false;
    }
    QAction* pAction = Match(pWatched, *static_cast<QKeyEvent*>(pEvent));
    if (pAction == nullptr) {
        return false;
    }
    // Claimed before the shortcuts are looked at, the key then comes as a key press, which
    // carries out the command.
    pEvent->accept();
    if (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(pEvent)->isAutoRepeat()) {
        m_run(pAction);
    }
    return true;
}
