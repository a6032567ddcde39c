// What the blocks of the library share: their user interface, the locks of their sound-buffer pins
// and the format of the buffer on input 0 kept at Init. The pins themselves are the sound
// datatype's (zontara/datatypes/sound_pins.h).
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/system_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/write_failure.h"

// The library's about dialog, which every block names.
inline constexpr UINT kAToolsAboutDialog = 22000;
// Most blocks of a kind in one patch, for the blocks that keep a limit.
inline constexpr int kAToolsMaxInstances = 10;
// Parameter flags the blocks combine most.
inline constexpr DWORD kAToolsDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

// A declaration's metadata with the library's common settings: passive, the about dialog.
constexpr ZtrBlockMeta AToolsMeta(ZtrBlockMeta meta) {
    meta.version = "1.0";
    meta.execution = ZtrExecution::Passive;
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kAToolsAboutDialog;
    return meta;
}

// Input 0 and output 0 as sound buffers, locked for one Execute.
using CSoundPinLocks = CZtrPinLocks<IDTSoundBuffer, IDTSoundBuffer>;

// Parameter flags of the sample export blocks: exported by default as well.
inline constexpr DWORD kAToolsExportedDesignRun = ZTRP_EXPORTED_FLAG | kAToolsDesignRun;
// An input that must be fed for the block to initialise.
inline constexpr DWORD kAToolsRequiredInit = ZTRIF_REQUIRED_INITIALIZATION;

// A declared block of the library that keeps a limit of instances, with the format of its sound
// input kept at Init.
template <class Block>
class CAToolsBlock : public CZtrDeclaredBlock<Block> {
public:
    explicit CAToolsBlock(const CLSID* pCLSID) : CZtrDeclaredBlock<Block>(pCLSID) {
        this->SetMaxNumInstances(kAToolsMaxInstances);
    }

protected:
    // Keeps input 0's format; false (with the thread's error code) without one.
    bool ReadInputFormat() { return ReadSoundFormat(this, 0, &m_input); }

    // A failed engine call leaves its code; a missing init data with S_OK still fails.
    static HRESULT FailureCode() {
        const HRESULT hr = ZtrGetErrorCode();
        return FAILED(hr) ? hr : E_FAIL;
    }

    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
};

// The lines of one pass, appended at once to a text file (created when missing) when the pass
// ends. What stands at the name and is no regular file (a pipe, a device, a folder) is refused by
// its kind, so a pass never waits on a pipe nobody reads nor writes into one. A name that cannot be
// opened takes nothing: the pass's lines are lost. A file that stops taking lines (a full disk) is
// reported once and written no more in the run; it keeps the whole passes it took.
class CAppendedText {
public:
    explicit CAppendedText(const std::string& name) {
        m_file.Open(name, ztr::kOpenAppendCreate, "text file");
    }

    bool IsOpen() const { return m_file.IsOpen(); }

    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[256];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        if (n > 0) {
            m_text.append(line,
                          std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1));
        }
    }

    // The pass's lines, into the file.
    void Append(CZtrBlock& block, CZtrWriteFailure& failure, const char* blockName) {
        failure.Write(block, blockName, m_file, m_text.data(), m_text.size());
        m_text.clear();
    }

private:
    ztr::CSystemFile m_file;
    std::string m_text;
};

// A step in samples that the blocks can count with: at least 1.
inline long long UsableStep(long long step) {
    return step < 1 ? 1 : step;
}
