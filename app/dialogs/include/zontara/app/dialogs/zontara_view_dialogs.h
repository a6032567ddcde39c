// The patch window's commands that open a dialog on the one selected object: the block dialog on
// one of its pages, Block Info, the comment, and the settings dialogs of labels and controls; and
// the double click that opens an object's own dialog.
#pragma once

#include "platform/types.h"
#include "zontara/app/shell/zontara_doc.h"

class CObjectView;
class CZontaraView;

namespace ztr {

// false when the command is none of these.
bool OnDialogCommand(CZontaraView& view, UINT nCommand);
bool GetDialogCommandState(const CZontaraView& view, UINT nCommand,
                           CZontaraDoc::CCommandState& state);
// A double click on an object: a block opens its dialog, a label or a check box its text, an edit
// control or a slider its bounds, a command control its event and a combo its items. FALSE when
// the object has no dialog.
BOOL OpenObjectDialog(CZontaraView& view, CObjectView* pObject);

}  // namespace ztr
