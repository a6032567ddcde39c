// One link of the chain a command of the main frame's menus, tool bars and tray menu travels: the
// active patch window (and through it its document), the main frame's own handlers, then the
// application. The first link that answers a command's state owns the command: the action is
// enabled only as that link says, and a command that no link answers stays disabled.
#pragma once

#include <string>

#include "platform/types.h"

// Whether a command is offered now, and whether its menu item carries a check mark. A link may
// also give the item a text of the moment (an Undo naming the action it undoes); empty keeps the
// item's own text.
struct CCommandState {
    bool bEnabled = false;
    bool bChecked = false;
    std::string strText;
};

class ICommandHandler {
public:
    // Carries out a command; false when it is none of this link's.
    virtual bool OnCommand(UINT nCommand) = 0;
    // The state of a command; false when it is none of this link's.
    virtual bool GetCommandState(UINT nCommand, CCommandState& state) const = 0;

protected:
    ~ICommandHandler() = default;
};
