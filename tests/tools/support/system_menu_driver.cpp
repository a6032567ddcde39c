#include "system_menu_driver.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace tooltest {

namespace {

constexpr int kGiveUpMs = 5000;

// Reads the box, pictures it and presses its OK button.
void ReadAndClose(QDialog* box, const QString& shotStem, CSeenBox& seen) {
    seen.title = box->windowTitle();
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            seen.hasPicture = true;
        } else if (!label->text().isEmpty()) {
            seen.texts << label->text();
        }
    }
    box->grab().save(shotStem + QStringLiteral(".png"));
    QPushButton* ok = nullptr;
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
        ok = buttons->button(QDialogButtonBox::Ok);
    }
    if (ok != nullptr) {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        box->reject();  // the test then fails on the missing OK button's effects
    }
}

}  // namespace

CSeenBox ChooseFromSystemMenu(QWidget* window, QPoint at, const QString& item,
                              const QString& shotStem) {
    CSeenBox seen;
    QElapsedTimer clock;
    clock.start();
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menu != nullptr && !chosen) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    seen.menuItems << action->text();
                }
            }
            menu->grab().save(shotStem + QStringLiteral("_menu.png"));
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    chosen = true;
                    // From a fresh call: the box the item opens runs its loop inside the click,
                    // and this poll must be free to find it.
                    const QPoint point = menu->actionGeometry(action).center();
                    QTimer::singleShot(0, menu, [menu, point] {
                        QTest::mouseClick(menu, Qt::LeftButton, {}, point);
                    });
                    return;
                }
            }
            menu->close();
        } else if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                   box != nullptr && box != window && seen.title.isEmpty()) {
            ReadAndClose(box, shotStem, seen);
            poll.stop();
        } else if (clock.elapsed() > kGiveUpMs) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
            if (QWidget* modal = QApplication::activeModalWidget(); modal != window && modal) {
                modal->close();
            }
            poll.stop();
        }
    });
    poll.start(20);
    // Through the window system, which turns the right click into the context-menu event; a click
    // sent to the widget itself would not.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    // The menu and the box run their own loops inside the click; wait out what is left.
    while (poll.isActive() && clock.elapsed() <= kGiveUpMs + 1000) {
        QTest::qWait(20);
    }
    return seen;
}

}  // namespace tooltest
