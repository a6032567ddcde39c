// The live child controls of a patch window: one Qt widget per parameter changer (a line edit
// with arrow buttons, a slider, a push button, a drop-down list, a check box), placed over the
// changer's control rectangle and showing the changer's state. Each widget knows only its
// control identifier; what the user does with it is routed to the owning changer through the
// patch's control-identifier server, and keys go to the patch view first so that key commands
// work while a control has the focus.
//
// Widgets exist only on the GUI thread: the changers are the model and may change on another
// thread (the unlock commands), so the window brings the widgets up to date from the changers
// (Sync) on its own thread, after it repaints, never from the changers themselves.
#pragma once

#include <QtCore/QObject>

#include <map>

#include "platform/types.h"

class CObjectView;
class CPatchView;
class CZontaraView;
class QWidget;

class CLiveControls : public QObject {
public:
    explicit CLiveControls(CZontaraView& window);
    ~CLiveControls() override;
    CLiveControls(const CLiveControls&) = delete;
    CLiveControls& operator=(const CLiveControls&) = delete;

    // Makes, places and refreshes a widget for every changer of the patch and drops the widgets
    // of changers that are gone.
    void Sync(CPatchView* pPatch);
    // The widget of a control identifier, nullptr when there is none.
    QWidget* GetWidget(UINT nControlID) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* Make(CObjectView* pOwner, UINT nID);
    void Update(CObjectView* pOwner, QWidget* pWidget);
    // The owner of the identifier, as the server maps it now.
    CObjectView* Owner(UINT nID) const;
    CPatchView* Patch() const;

    CZontaraView& m_window;
    // Identifier -> widget; the owner's kind when it was made (a new owner of a reused identifier
    // gets a widget of its own).
    struct Entry {
        QWidget* pWidget = nullptr;
        const CObjectView* pOwner = nullptr;
    };
    std::map<UINT, Entry> m_widgets;
};
