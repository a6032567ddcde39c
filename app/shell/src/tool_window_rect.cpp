#include "zontara/app/shell/tool_window_rect.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include "platform/profile.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

QRect ToolWindowRect::Read(const char* pszSection) {
    return QRect(static_cast<int>(ztr::GetProfileInt(pszSection, "posX", -1)),
                 static_cast<int>(ztr::GetProfileInt(pszSection, "posY", -1)),
                 static_cast<int>(ztr::GetProfileInt(pszSection, "sizeX", -1)),
                 static_cast<int>(ztr::GetProfileInt(pszSection, "sizeY", -1)));
}

void ToolWindowRect::Write(const char* pszSection, const QRect& rc) {
    ztr::WriteProfileInt(pszSection, "posX", rc.x());
    ztr::WriteProfileInt(pszSection, "posY", rc.y());
    ztr::WriteProfileInt(pszSection, "sizeX", rc.width());
    ztr::WriteProfileInt(pszSection, "sizeY", rc.height());
}

void ToolWindowRect::Restore(QWidget& window, const QRect& saved, bool bWorkArea) {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (pScreen == nullptr || saved.width() <= 0) {
        return;
    }
    const QRect area = bWorkArea ? pScreen->availableGeometry() : pScreen->virtualGeometry();
    if (area.contains(saved.topLeft())) {
        window.setGeometry(saved);
    }
}
