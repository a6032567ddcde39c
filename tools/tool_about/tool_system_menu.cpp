#include "tool_system_menu.h"

#include <QtWidgets/QMenu>

#include <utility>

namespace ztr::tools {

QMenu* MakeToolSystemMenu(QWidget* window, const char* title, const char* aboutItem,
                          std::function<void(int)> onSysCommand) {
    auto* menu = new QMenu(QString::fromUtf8(title), window);
    menu->addSeparator();
    menu->addAction(QString::fromUtf8(aboutItem), window,
                    [onSysCommand = std::move(onSysCommand)] { onSysCommand(kAboutCommand); });
    return menu;
}

}  // namespace ztr::tools
