// The system's font configuration, read on a thread of its own while the program starts. Reading
// it (tens of configuration files and the font caches) is most of what the first text measured
// costs, and the program loads its kernel, settings and frame before it measures any.
#pragma once

#include <thread>

namespace ztr {

class CFontWarmUp {
public:
    // Begins reading the font configuration.
    CFontWarmUp();
    // Waits for the reading, if it has not been waited for.
    ~CFontWarmUp();
    CFontWarmUp(const CFontWarmUp&) = delete;
    CFontWarmUp& operator=(const CFontWarmUp&) = delete;

    // Waits until the configuration is read. Text must not be measured before: the font library
    // publishes the first configuration it completes, so a second reader would only read it all
    // again beside the first.
    void Await();

private:
    std::thread m_reader;
};

}  // namespace ztr
