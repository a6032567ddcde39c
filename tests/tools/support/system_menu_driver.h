// Drives a tool window's system menu as a user does: a right click on the window opens it, a
// click on an item chooses it, and the modal box that item opens is read, pictured and closed
// with its OK button.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace tooltest {

struct CSeenBox {
    QStringList menuItems;    // the menu's item texts, as it showed them
    QString title;            // the box's caption, empty when no box opened
    QStringList texts;        // the texts of its labels
    bool hasPicture = false;  // one of its labels shows a picture (the icon)
};

// Right-clicks window at `at` and chooses `item` from the menu that opens; the menu is saved as
// <shotStem>_menu.png and the box as <shotStem>.png. Gives up after five seconds.
CSeenBox ChooseFromSystemMenu(QWidget* window, QPoint at, const QString& item,
                              const QString& shotStem);

}  // namespace tooltest
