// Alone in its file: a library of the older SDK generation keeps its type-library id under its own
// name and never takes this definition in.
#include "zontara/sdk/server_state.h"

GUID g_LibID = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
