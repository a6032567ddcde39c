// The registry cleaner's window: a shaped, partly transparent skin the user drags by any point of
// its shape (an outline follows the mouse; the window moves when the button is released), with
// "Load Zontara Info", the list of registered components by ProgID, "Clean", "Clean All", the
// number of items and "Exit". Its system menu (the window's context menu: the skin has no title
// bar) holds the About box.
#pragma once

#include <QtWidgets/QDialog>

#include <vector>

#include "component_cleaner.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRubberBand;

namespace ztr::regclean {

class CCleanerWindow : public QDialog {
public:
    explicit CCleanerWindow(QWidget* parent = nullptr);

    QPushButton* LoadButton() const { return m_load; }
    QPushButton* CleanButton() const { return m_clean; }
    QPushButton* CleanAllButton() const { return m_cleanAll; }
    QComboBox* Items() const { return m_items; }
    QLabel* Count() const { return m_count; }
    QMenu* SystemMenu() const { return m_systemMenu; }

    void OnLoadInfo();
    void OnClean();
    void OnCleanAll();
    // A system-menu command: the About box for its command (the low four bits ignored).
    void OnSysCommand(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The skin's shape in window coordinates: the window's mask and its drag outline.
    static QRegion Shape();

    std::vector<CListedClass> m_classes;
    int m_chosen = 0;
    QPushButton* m_load = nullptr;
    QPushButton* m_clean = nullptr;
    QPushButton* m_cleanAll = nullptr;
    QComboBox* m_items = nullptr;
    QLabel* m_count = nullptr;
    QRubberBand* m_outline = nullptr;
    QMenu* m_systemMenu = nullptr;
    bool m_dragging = false;
    QPoint m_grab;
};

}  // namespace ztr::regclean
