// What the integrator and effect blocks share (their image pins and formats are
// zontara/datatypes/image_pins.h's): the library's about dialog, and the pass frame that locks
// every input and the output, or reports the block's lock message and lets go of what it holds.
#pragma once

#include <array>
#include <cstddef>

#include "fx_ids.h"
#include "media/ipl.h"
#include "media/ipl_blocks/imaging_about_dlg.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"

namespace ztr::fx {

inline constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kExportedDesignRun = ZTRP_EXPORTED_FLAG | kDesignRun;

// A block's metadata with the library's about dialog (template 22000) added.
constexpr ZtrBlockMeta FxMeta(ZtrBlockMeta meta) {
    meta.guiFlags |= ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kImagingAboutDialog;
    return meta;
}

// The images of a pass: inputs 0 to N - 1 and output 0, each locked when the frame is made and
// unlocked (the output first) when it goes. Held() is false when any lock gave no image; the
// block then sends its lock message and ends the pass with E_FAIL.
template <std::size_t N>
class CFxPassImages {
public:
    explicit CFxPassImages(CZtrBlock* block) : m_block(block) {
        for (std::size_t i = 0; i < N; ++i) {
            m_inputs[i] = IplOf(static_cast<IDTImage*>(block->LockInput(static_cast<int>(i))));
        }
        m_outputObject = static_cast<IDTImage*>(block->LockOutput(0));
        m_output = IplOf(m_outputObject);
    }
    ~CFxPassImages() {
        m_block->UnlockOutput(0);
        for (std::size_t i = N; i-- > 0;) {
            m_block->UnlockInput(static_cast<int>(i));
        }
    }
    CFxPassImages(const CFxPassImages&) = delete;
    CFxPassImages& operator=(const CFxPassImages&) = delete;

    bool Held() const {
        for (IplImage* image : m_inputs) {
            if (image == nullptr) {
                return false;
            }
        }
        return m_output != nullptr;
    }
    IplImage* In(std::size_t i) const { return m_inputs[i]; }
    IplImage* Out() const { return m_output; }
    IDTImage* OutObject() const { return m_outputObject; }

private:
    CZtrBlock* m_block;
    std::array<IplImage*, N> m_inputs{};
    IDTImage* m_outputObject = nullptr;
    IplImage* m_output = nullptr;
};

}  // namespace ztr::fx
