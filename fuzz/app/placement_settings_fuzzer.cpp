// Arbitrary text into the strings the program reads back from its settings and its controls: the
// main frame's placement (the WindowPos value) and the numbers typed into an edit control. A
// placement read must be written and read back the same; a number's used length must lie within
// the text; nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/shell/window_placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<CWindowPlacement> placement = CWindowPlacement::Parse(text)) {
        const std::optional<CWindowPlacement> again = CWindowPlacement::Parse(placement->Format());
        if (!again || !(*again == *placement))
            std::abort();
    }
    size_t nUsed = 0;
    ztr::ParseLong(text, &nUsed);
    if (nUsed > text.size())
        std::abort();
    ztr::ParseDouble(text, &nUsed);
    if (nUsed > text.size())
        std::abort();
    return 0;
}
