// The registrar's folder list: each item drawn indented by its level behind a folder icon (an
// open folder for the components of the current path, a closed one for its sub-folders), in the
// highlight colours when selected. A double click or Enter on an item opens it.
#pragma once

#include <QtWidgets/QListWidget>
#include <functional>
#include <vector>

#include "folder_tree.h"

namespace ztr::freeframe_registrar {

class CFolderListWidget : public QListWidget {
public:
    // The item's word (FolderItem::Word) is kept under this role.
    static constexpr int kWordRole = Qt::UserRole;
    // Pixels of indentation a level.
    static constexpr int kIndent = 4;

    explicit CFolderListWidget(QWidget* parent = nullptr);

    // Shows the items of `folder` and selects its last path component.
    void Show(const QString& folder);
    const std::vector<FolderItem>& Items() const { return m_items; }

    // Called with the folder an opened item leads to, once the list shows it.
    void SetOnOpened(std::function<void(const QString&)> onOpened) {
        m_onOpened = std::move(onOpened);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(int row);

    std::vector<FolderItem> m_items;
    std::function<void(const QString&)> m_onOpened;
};

}  // namespace ztr::freeframe_registrar
