// The check-box changer: drives Boolean parameters with a labelled check box. Checking sends 1,
// clearing sends 0, and a parameter value that changes elsewhere sets or clears the box.
//
// The box is a model here (checked, enabled); the live control on the patch window follows it,
// and Draw renders it as it looks.
#pragma once

#include <string>

#include "platform/types.h"
#include "zontara/app/editor/text_changer_view.h"

class CCheckBoxParamChangerView : public CTextParamChangerView {
    DECLARE_SERIAL(CCheckBoxParamChangerView)
public:
    // The label of a check box placed with the tool.
    static constexpr const char* kNewLabel = "CheckBox";
    // The text whose extent sizes the box.
    static constexpr const char* kMinimumSizeText = "MgO";
    // The box is one line of text and this much more high.
    static constexpr LONG kHeightMargin = 9;

    // For loading: the label comes from the record.
    CCheckBoxParamChangerView();
    // A check box placed with the tool: "CheckBox" in the patch font and text colour.
    explicit CCheckBoxParamChangerView(CObjectViewOwner* pOwner);
    ~CCheckBoxParamChangerView() override;

    // The changer record, DWORD 1 (not tested on loading), the label, the font, the text colour.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the patch object.
    // Takes a control identifier; the box starts checked and disabled.
    void CreateControl(QWidget* pParent) override;
    // Once the control exists: at least "MgO" wide and exactly one line + 9 high.
    void SetRect(const RECT& rect, BOOL bRepaint) override;
    void Detach() override;
    // The pin and anchors, then the box with its label as it looks.
    void Draw(QPainter& dc) override;
    // Locked: enabled when linked, checked from the first linked parameter that is not a command.
    // Unlocked: disabled and checked (the design look).
    void OnLockChanged(BOOL bLocked) override;
    std::string GetDescription(POINT point) override;
    BOOL ShowContextMenu(POINT point) override;

    // ---- The changer's value flow.
    // Boolean parameters and those without a value (commands); the interval plays no part.
    BOOL IsCompatibleParam(CBlockView* pBlock, int nParam) override;
    BOOL IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) override;
    // The check state as an integer, 0 or 1.
    BOOL ReadControlValue(CParamValue& value) override;
    // Checked when the value's integer is not 0.
    void WriteControlValue(const CParamValue& value) override;

    // ---- The box.
    // The user clicked the enabled box: it toggles and the new state is sent.
    void OnClicked();
    BOOL GetCheck() const { return m_nCheck; }
    BOOL HasControl() const { return m_bControl; }
    BOOL IsBoxEnabled() const { return m_bEnabled; }

    void SetLabel(const std::string& strLabel);
    const std::string& GetLabel() const { return m_strLabel; }

private:
    std::string m_strLabel;
    BOOL m_bControl = FALSE;
    BOOL m_bEnabled = FALSE;
    BOOL m_nCheck = TRUE;
};
