// The raised priorities around one measured Execute. The process's priority class is one value for
// all threads, so while several scheduler threads measure at once it is raised by the first to
// start and restored, to the class found then, by the last to stop: a measurement can never
// restore the raised class that another one noted.
#pragma once

#include "platform/types.h"

// Raises the process to the real-time class (unless a measurement in progress already has) and
// returns the class noted before the first raise.
DWORD BeginMeasuredPriorityClass();
// Restores the noted class once no measurement is in progress any more.
void EndMeasuredPriorityClass();
