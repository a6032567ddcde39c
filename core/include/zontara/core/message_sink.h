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
    // The count of a message's repeats while they go on, as one tagged line: it takes the place
    // of the count shown before, and the next WriteLines takes its place (the repeats' final
    // count comes first there). A sink that can only add lines has nothing to do: the final count
    // reaches it all the same.
    virtual void ShowRepeatCount(std::string_view line) { static_cast<void>(line); }
    // The patch view that holds the block behind the cookie selects it alone and scrolls it into
    // view.
    virtual void SelectBlock(DWORD_PTR dwCookie) = 0;
    // The message bar flashes and beeps.
    virtual void Flash() = 0;

protected:
    ~IMessageSink() = default;
};
