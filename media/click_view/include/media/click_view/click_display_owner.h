// What an image click window asks of the block that owns it. Every call comes on the GUI thread.
#pragma once

namespace ztr::clickview {

class IClickDisplayOwner {
public:
    // An error-level message of the block (the text as it is, with its line feed).
    virtual void ReportWindowError(const char* text) = 0;
    // The user closed the window: the block is deactivated (which hides it).
    virtual void WindowClosed() = 0;
    // What the block keeps of the window (its settings, the selection) changed.
    virtual void PrivateDataChanged() = 0;

protected:
    ~IClickDisplayOwner() = default;
};

}  // namespace ztr::clickview
