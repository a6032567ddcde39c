// The Alt+letter accelerators of a window's menus come before the menu bar's mnemonics, as
// accelerators are translated before a menu sees the key: Alt+T stops the patch although "&Tools"
// is a menu title. Left to Qt, the two would be ambiguous and neither would act.
#pragma once

#include <QtCore/QObject>

#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

class CAltAccelerators : public QObject {
public:
    // run carries out the action of a pressed accelerator (only an enabled command acts). The
    // object watches the keys of the whole application while it lives.
    CAltAccelerators(QWidget& window, std::function<void(QAction*)> run);
    ~CAltAccelerators() override;
    CAltAccelerators(const CAltAccelerators&) = delete;
    CAltAccelerators& operator=(const CAltAccelerators&) = delete;

    // Takes the action when its shortcut is an Alt+key one.
    void Add(QAction* pAction);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // The action of the key pressed in the window, NULL for another key or window.
    QAction* Match(QObject* pWatched, const QKeyEvent& key) const;

    QWidget& m_window;
    std::function<void(QAction*)> m_run;
    std::vector<QAction*> m_actions;
};
