#include "zontara/app/block_dialog_state.h"

#include "platform/archive.h"

namespace ztr {

void BlockDialogState::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD{1} << dwOpen << rcWindow;
        for (DWORD dw : dwValues)
            ar << dw;
        ar << lLast;
        return;
    }
    DWORD dwRecordVersion = 0;
    ar >> dwRecordVersion >> dwOpen >> rcWindow;
    for (DWORD& dw : dwValues)
        ar >> dw;
    ar >> lLast;
}

}  // namespace ztr
