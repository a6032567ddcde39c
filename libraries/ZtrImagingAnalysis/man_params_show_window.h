// ManParamsShow's popup: the vector's numbers over a stick figure. The window lives on the GUI
// thread; the block hands it new texts through a locked buffer and a queued refresh, so the
// scheduler thread never touches a widget.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <array>
#include <mutex>
#include <string>

#include "man_params_show_texts.h"

class QLabel;

namespace ztr::analysis {

class CParamShowDlg : public QWidget {
public:
    static constexpr int kNotPlaced = -99999;

    // On the GUI thread: a popup with the caption, placed at (x, y) when that lies left of and
    // above the work area's right and bottom edges (x = kNotPlaced: where the system puts it).
    CParamShowDlg(const std::string& caption, int x, int y);

    // The field's current text (GUI thread).
    std::string FieldText(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CParamShowWindow;
    std::array<QLabel*, kShowFields> m_fields{};
};

// The block's side of the popup: made and destroyed on the GUI thread, fed from any thread.
class CParamShowWindow {
public:
    // GUI thread.
    bool Create(const std::string& caption, int x, int y, bool shown);
    // GUI thread; records the position first.
    void Destroy();
    // Any thread: the texts for the next refresh.
    void Update(const std::array<std::string, kShowFields>& texts);
    // Any thread.
    void SetShown(bool shown);
    // The window's top-left corner while it exists; false without one (any thread).
    bool Position(int* x, int* y);
    CParamShowDlg* Widget() const { return m_widget.data(); }

private:
    void Refresh();

    std::mutex m_lock;
    std::array<std::string, kShowFields> m_texts{};
    bool m_refreshQueued = false;
    int m_x = CParamShowDlg::kNotPlaced;
    int m_y = CParamShowDlg::kNotPlaced;
    QPointer<CParamShowDlg> m_widget;
};

}  // namespace ztr::analysis
