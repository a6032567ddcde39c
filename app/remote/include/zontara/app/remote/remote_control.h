// The remote-control automation server of the program: its class object for the engine start,
// the system object's outcome and attach entries for the frame and the patch windows, and its
// objects on the user's session bus.
#pragma once

#include "platform/types.h"

class CManager;
class IRemoteControlHooks;

namespace ztr::remote {

// What the engine start asks for: the class object (registered in the process) and the
// call-back, which puts the objects on the session bus under the server's name; without a bus
// the call-back is refused and the program runs without remote clients.
IRemoteControlHooks& RemoteControlHooks();

// An outcome of a request sent to the main window, reported inside its handler (GUI thread).
void CompleteRequest(HRESULT hr);
// A patch notice that ends a run command (GUI thread).
void CompletePatchOutcome(UINT nNotice, HRESULT hr);
// A patch window was activated: its manager writes the clients' messages.
void AttachManager(CManager* pManager);

}  // namespace ztr::remote
