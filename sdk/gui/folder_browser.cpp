#include "zontara/sdk/gui/folder_browser.h"

#include <QtWidgets/QFileDialog>

bool BrowseForFolder(std::string& strResult, const char* pszTitle, QWidget* pOwner,
                     const char* pszRoot, const char* pszInitial, bool bNewStyle) {
    QString start;
    if (pszInitial != nullptr && *pszInitial != '\0') {
        start = QString::fromUtf8(pszInitial);
    } else if (pszRoot != nullptr) {
        start = QString::fromUtf8(pszRoot);
    }
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!bNewStyle) {
        options |= QFileDialog::DontUseNativeDialog;
    }
    const QString folder = QFileDialog::getExistingDirectory(
        pOwner, QString::fromUtf8(pszTitle != nullptr ? pszTitle : ""), start, options);
    if (folder.isEmpty()) {
        strResult.clear();
        return false;
    }
    strResult = folder.toStdString();
    return true;
}
