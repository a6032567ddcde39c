#include "zontara/app/editor/control_state.h"

#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/text_changer_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

ControlState ReadControlState(CObjectView* pObject) {
    ControlState s;
    s.rect = pObject->GetBoundingRect();
    if (auto* pChanger = dynamic_cast<CParamChangerView*>(pObject)) {
        s.dLow = pChanger->GetLow();
        s.dHigh = pChanger->GetHigh();
        s.dDomainLow = pChanger->GetDomainLow();
        s.dDomainHigh = pChanger->GetDomainHigh();
        s.dStep = pChanger->GetStep();
    }
    if (auto* pText = dynamic_cast<CTextParamChangerView*>(pObject)) {
        pText->GetFont(s.font);
        s.textColor = pText->GetTextColor();
    }
    if (auto* pLabel = dynamic_cast<CLabelView*>(pObject)) {
        pLabel->GetFont(s.font);
        s.textColor = pLabel->GetTextColor();
        s.strText = pLabel->GetText();
    }
    if (auto* pCheck = dynamic_cast<CCheckBoxParamChangerView*>(pObject))
        s.strText = pCheck->GetLabel();
    if (auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pObject)) {
        s.strText = pCommand->GetLabel();
        s.nEventMode = pCommand->GetEventMode();
        s.nPeriod = pCommand->GetPeriod();
        s.nKey = pCommand->GetKey();
        s.strKeyName = pCommand->GetKeyName();
        s.bFireOnPress = pCommand->GetFireOnPress();
        s.bFireOnRelease = pCommand->GetFireOnRelease();
        s.bCustomBackground = pCommand->HasCustomBackground();
        s.bkColor = pCommand->GetBkColor();
    }
    if (auto* pCombo = dynamic_cast<CComboParamChangerView*>(pObject)) {
        const CComboItemArray& items = pCombo->GetItems();
        for (int i = 0; i < items.GetSize(); ++i) {
            if (const CComboItem* pItem = items.GetAt(i))
                s.items.emplace_back(pItem->GetLabel(), pItem->GetValue());
        }
    }
    return s;
}

void WriteControlState(CObjectView* pObject, const ControlState& s, int nEventMode) {
    if (auto* pChanger = dynamic_cast<CParamChangerView*>(pObject))
        pChanger->SetBounds(s.dLow, s.dHigh, s.dDomainLow, s.dDomainHigh, s.dStep);
    if (auto* pText = dynamic_cast<CTextParamChangerView*>(pObject)) {
        pText->SetFont(s.font);
        pText->SetTextColor(s.textColor);
    }
    if (auto* pLabel = dynamic_cast<CLabelView*>(pObject)) {
        pLabel->SetFont(s.font);
        pLabel->SetTextColor(s.textColor);
        pLabel->SetText(s.strText);
    }
    if (auto* pCheck = dynamic_cast<CCheckBoxParamChangerView*>(pObject))
        pCheck->SetLabel(s.strText);
    if (auto* pCombo = dynamic_cast<CComboParamChangerView*>(pObject)) {
        CComboItemArray& items = pCombo->GetItems();
        items.RemoveAll();
        for (const auto& [strLabel, dValue] : s.items)
            items.Add(strLabel, dValue);
    }
    if (auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pObject)) {
        pCommand->SetLabel(s.strText);
        pCommand->SetFireFlags(s.bFireOnPress, s.bFireOnRelease);
        pCommand->SetKeyName(s.strKeyName);
        pCommand->SetBackground(s.bkColor, s.bCustomBackground);
        pCommand->SetEventMode(nEventMode, s.nPeriod, s.nKey);
    }
    pObject->Invalidate();
}

}  // namespace ztr
