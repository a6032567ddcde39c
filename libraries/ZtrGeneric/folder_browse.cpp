#include "folder_browse.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "zontara/sdk/gui/folder_browser.h"

bool BrowseForFolder(HWND hWndOwner, const char* title, const std::string& current,
                     std::string* chosen) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    auto* owner = qobject_cast<QWidget*>(reinterpret_cast<QObject*>(hWndOwner));
    std::string folder;
    if (!::BrowseForFolder(folder, title, owner, nullptr, current.c_str(), true))
        return false;
    *chosen = folder;
    return true;
}
