// Work on the GUI thread that a file can make long (loading a patch, building its window), during
// which the event loop cannot answer a termination signal: the signal watchdog asks whether some
// is under way and, if so a moment after the signal, ends the program at once.
#pragma once

namespace ztr {

class CLongGuiWork {
public:
    CLongGuiWork();
    ~CLongGuiWork();
    CLongGuiWork(const CLongGuiWork&) = delete;
    CLongGuiWork& operator=(const CLongGuiWork&) = delete;
};

// Whether some such work is under way now (callable from any thread).
bool IsLongGuiWorkUnderWay();

}  // namespace ztr
