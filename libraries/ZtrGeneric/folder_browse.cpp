#include "folder_browse.h"

#include <QApplication>
#include <QFileDialog>
#include <QThread>
#include <QWidget>

bool BrowseForFolder(HWND hWndOwner, const char* title, const std::string& current,
                     std::string* chosen) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    auto* owner = qobject_cast<QWidget*>(reinterpret_cast<QObject*>(hWndOwner));
    const QString folder = QFileDialog::getExistingDirectory(owner, QString::fromUtf8(title),
                                                             QString::fromStdString(current));
    if (folder.isEmpty())
        return false;
    *chosen = folder.toStdString();
    return true;
}
