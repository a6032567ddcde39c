// Where the message output sends what the user sees: the message bar and the patch view. The
// application implements it by posting to the GUI thread; the engine itself knows no window.
#pragma once

#include <string_view>

#include "platform/types.h"

class IMessageSink {
public:
    // The tagged lines of one message, in one call so that one post carries them: every line but
    // possibly the last ends with its line feed. Never empty, never time-stamped.
    virtual void WriteLines(std::string_view lines) = 0;
    // The patch view that holds the block behind the cookie selects it alone and scrolls it into
    // view.
    virtual void SelectBlock(DWORD_PTR dwCookie) = 0;
    // The message bar flashes and beeps.
    virtual void Flash() = 0;

protected:
    ~IMessageSink() = default;
};
