// Dialog resources of a library, looked up by number as the block contract names them (the about
// dialog of a block library is resource 22000). A library registers a function that fills a fresh
// dialog with its title, texts and buttons; the table belongs to the library that links the SDK's
// user-interface side (each library has its own, so equal numbers in two libraries never clash).
#pragma once

#include "platform/types.h"

class QDialog;

// Fills `dialog` (empty, not yet shown) with the dialog's content. Runs on the GUI thread.
using ZtrDialogTemplate = void (*)(QDialog* dialog);

// Registers the library's dialog `id`, replacing an earlier one; NULL removes it. Any thread.
void ZtrSetDialogTemplate(UINT id, ZtrDialogTemplate build);
// The library's dialog `id`; NULL when it has none.
ZtrDialogTemplate ZtrFindDialogTemplate(UINT id);
