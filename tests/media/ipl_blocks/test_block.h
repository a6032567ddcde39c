// A small imaging block for the base's tests: its Execute runs, inside an error check, the image
// calls a test gives it, and it opens the imaging about dialog.
#pragma once

#include <functional>
#include <vector>

#include "media/ipl_blocks/imaging_about_dlg.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/declared_block.h"

// {5B0E4C2A-71D3-4F96-A8E2-3C4D5E6F7081}
inline constexpr CLSID CLSID_IplTestBlock = {
    0x5B0E4C2A, 0x71D3, 0x4F96, {0xA8, 0xE2, 0x3C, 0x4D, 0x5E, 0x6F, 0x70, 0x81}};

class CIplTestBlock : public CZtrDeclaredBlock<CIplTestBlock, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CIplTestBlock>({.clsid = &CLSID_IplTestBlock,
                                          .name = "IplTest",
                                          .company = "Tester",
                                          .version = "1.0",
                                          .libraries = "Test.Imaging",
                                          .registered = false,
                                          .description = "Runs the image calls of a test.",
                                          .guiFlags = ZTRGF_ABOUT_DIALOG,
                                          .aboutDialog = kImagingAboutDialog});
    }

    CIplTestBlock() : CZtrDeclaredBlock(&CLSID_IplTestBlock) {}

    // The watched calls of the next passes.
    std::vector<std::function<void()>> calls;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        for (const auto& call : calls) {
            call();
        }
        return S_OK;
    }
};
