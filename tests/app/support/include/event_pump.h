// Letting the event loop run in a test until something happened: the program's windows, its
// patch threads' notices and the other processes' requests all arrive as events.
#pragma once

#include <functional>

namespace apptest {

// Processes events until pred holds or about 20 s have passed; pred's value.
bool PumpUntil(const std::function<bool()>& pred);
// Processes events for about nMilliseconds.
void PumpFor(int nMilliseconds);

}  // namespace apptest
