// The settings of a parameter changer or a text label by value: what the edit buffer copies and
// the history exchanges when a control's font, colours, text, items, event or bounds are edited.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "zontara/app/editor/font_record.h"

class CObjectView;

namespace ztr {

struct ControlState {
    RECT rect{};
    double dLow = 0, dHigh = 0, dDomainLow = 0, dDomainHigh = 0, dStep = 1;
    LOGFONT font{};
    COLORREF textColor = 0;
    // The label's text, the check box's or the command control's label.
    std::string strText;
    int nEventMode = 0, nPeriod = 1000;
    UINT nKey = 0;
    BOOL bFireOnPress = TRUE, bFireOnRelease = FALSE, bCustomBackground = FALSE;
    COLORREF bkColor = 0;
    std::string strKeyName;
    std::vector<std::pair<std::string, double>> items;
};

ControlState ReadControlState(CObjectView* pObject);
// Gives the object the settings (not its rectangle); nEventMode is the command event to set.
void WriteControlState(CObjectView* pObject, const ControlState& state, int nEventMode);

}  // namespace ztr
