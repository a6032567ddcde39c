// The combo changer: a drop-down list of named values. Choosing a label sends its number to the
// linked integer or double parameters; at run time the list shows only the items whose values lie
// within the changer's interval. The items are edited in its dialog or taken from the option
// labels of a combo parameter it is linked to.
//
// The list is a model here (the entries shown, the selection, whether it is enabled); the live
// control on the patch window follows it, and Draw renders it as it looks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/app/editor/combo_changer_view_items.h"
#include "zontara/app/editor/text_changer_view.h"

class CComboParamChangerView : public CTextParamChangerView {
    DECLARE_SERIAL(CComboParamChangerView)
public:
    // The text of the closed list while the patch is unlocked.
    static constexpr const char* kDesignText = "Combo Ctrl";
    static constexpr const char* kOverwriteQuestion = "Overwrite items in combo box?";
    // The text whose extent is the smallest the list is made.
    static constexpr const char* kMinimumSizeText = "MgO";
    // The closed box is one line of text and this much more.
    static constexpr LONG kClosedBoxMargin = 8;

    // For loading.
    CComboParamChangerView();
    // A changer placed with the tool: no items, the patch font and text colour.
    explicit CComboParamChangerView(CObjectViewOwner* pOwner);
    ~CComboParamChangerView() override;

    // The changer record, DWORD 1 (not tested on loading), the font, the text colour and the
    // items inline.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the patch object.
    // Takes a control identifier; the list starts disabled with the design text, and the pin
    // moves under the closed box.
    void CreateControl(QWidget* pParent) override;
    // Once the control exists: at least "MgO" wide and two lines + 19 high; the pin goes under
    // the closed box, and the starts of the links follow it.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    void MoveBy(SIZE offset, BOOL bKeepLinks) override;
    // The anchors (when active), then the pin, then the closed box: the opened list's area is not
    // part of the object for the mouse.
    BOOL HitTest(POINT point) override;
    void Detach() override;
    // Unlocked: the list's whole extent outlined; then the closed box as it looks.
    void Draw(QPainter& dc) override;
    // A frame on the closed box, and the pin.
    void DrawScaled(QPainter& dc) override;
    // Locked: the items within the interval fill the list, enabled when there are links and
    // items. Unlocked: the design text, an empty list.
    void OnLockChanged(BOOL bLocked) override;
    std::string GetDescription(POINT point) override;
    BOOL ShowContextMenu(POINT point) override;

    // ---- The changer's value flow.
    // String parameters are refused; otherwise the changer's rule.
    BOOL IsCompatibleParam(CBlockView* pBlock, int nParam) override;
    BOOL IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) override;
    BOOL IsComboChanger() const override { return TRUE; }
    // The combo parameter's option labels become the items (values 0, 1, ...); existing items
    // are replaced only when the user agrees.
    void LoadItemsFromParam(CBlockView* pBlock, int nParam) override;
    // The selected entry's value (truncated toward zero for an integer type); FALSE without a
    // selection.
    BOOL ReadControlValue(CParamValue& value) override;
    // Selects the first shown item with that value, or clears the selection.
    void WriteControlValue(const CParamValue& value) override;

    // ---- The list.
    CComboItemArray& GetItems() { return m_items; }
    const CComboItemArray& GetItems() const { return m_items; }
    // Indices into the items of the entries the list shows, in order.
    const std::vector<int>& GetShownItems() const { return m_shown; }
    // The selected entry, -1 for none.
    int GetSelection() const { return m_nSelection; }
    // The user chose an entry: it is selected and its value sent.
    void ChooseEntry(int nEntry);
    BOOL HasControl() const { return m_bControl; }
    BOOL IsListEnabled() const { return m_bListEnabled; }
    const std::string& GetControlText() const { return m_strControlText; }
    const RECT& GetClosedRect() const { return m_rcClosed; }

    // Asks the user a yes/no question; TRUE for yes. Tests and a hidden program replace it; an
    // empty function restores the message box (which answers no when there is no display).
    static void SetQuestionHandler(std::function<BOOL(const std::string&)> handler);

private:
    // The pin under the closed box and the closed box above it.
    void PlaceClosedBox();
    LONG ClosedBoxHeight() const;
    void ResetList();
    static BOOL Ask(const std::string& strQuestion);

    RECT m_rcClosed{};
    CComboItemArray m_items;
    BOOL m_bControl = FALSE;
    BOOL m_bListEnabled = FALSE;
    std::string m_strControlText;
    std::vector<int> m_shown;
    int m_nSelection = -1;
};
