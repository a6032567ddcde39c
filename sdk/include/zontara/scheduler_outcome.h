// What a block tells the engine about how its run went, beyond the result of its calls.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"

// {128DABBF-4719-4948-A9E2-81E93A4E4757}: answered by the engine's scheduler tear-off only.
inline constexpr IID IID_IZontaraSchedulerOutcome = {
    0x128DABBF, 0x4719, 0x4948, {0xA9, 0xE2, 0x81, 0xE9, 0x3A, 0x4E, 0x47, 0x57}};

struct IZontaraSchedulerOutcome : IUnknown {
    // The block lost output it was to keep (its file took no more) and goes on running: the run
    // did not do all it was asked, and counts as one in which a block failed.
    STDMETHOD(NoteOutputLost)(DWORD_PTR dwCookie) PURE;
};
