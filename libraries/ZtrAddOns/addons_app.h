// The library's application object: what happens when the library is loaded and unloaded.
#pragma once

namespace ztr::addons {

class CAddOnsApp {
public:
    // Starts the SDK and registers the library's dialogs (its about boxes).
    bool InitInstance();
    // Stops the SDK; 0.
    int ExitInstance();
};

}  // namespace ztr::addons
