// What the blocks of the library share: their user interface (the about dialog, at most ten
// instances, one icon), the sound-buffer input they read, and the file they append text to.
#pragma once

#include <cstdio>
#include <string>

#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

// The library's about dialog, which every block names.
inline constexpr UINT kAToolsAboutDialog = 22000;
inline constexpr int kAToolsMaxInstances = 10;

// Parameter flags: exported by default, design time, run time.
inline constexpr DWORD kAToolsDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kAToolsExportedDesignRun = ZTRP_EXPORTED_FLAG | kAToolsDesignRun;
// Input flags: 1 required for initialisation, 3 also for execution.
inline constexpr DWORD kAToolsRequiredInit = ZTRIF_REQUIRED_INITIALIZATION;
inline constexpr DWORD kAToolsRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

constexpr ZtrBlockMeta AToolsMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kAToolsAboutDialog;
    return meta;
}

constexpr ZtrInputDecl SoundBufferInput(const char* name, DWORD flags) {
    return {name, CLSID_DTSoundBuffer, IID_IDTSoundBuffer, flags};
}

// A declared block of the library: passive, at most ten in a patch, with the format of its sound
// input kept at Init.
template <class Block>
class CAToolsBlock : public CZtrDeclaredBlock<Block> {
public:
    explicit CAToolsBlock(const CLSID* pCLSID) : CZtrDeclaredBlock<Block>(pCLSID) {
        this->SetMaxNumInstances(kAToolsMaxInstances);
    }

protected:
    // Keeps input 0's format; false (with the thread's error code) without one.
    bool ReadInputFormat() {
        const auto* input =
            static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(this->GetInputInitData(0));
        if (input == nullptr) {
            return false;
        }
        m_input = *input;
        return true;
    }

    // A failed engine call leaves its code; a missing init data with S_OK still fails.
    static HRESULT FailureCode() {
        const HRESULT hr = ZtrGetErrorCode();
        return FAILED(hr) ? hr : E_FAIL;
    }

    ZTR_SOUNDBUFFER_INIT_DATA m_input{};
};

// A text file opened for appending (created when missing) for one pass, closed when it goes. A
// name that cannot be opened gives a file that takes nothing: the pass's lines are lost.
class CAppendedTextFile {
public:
    explicit CAppendedTextFile(const std::string& name) : m_file(std::fopen(name.c_str(), "a")) {}
    ~CAppendedTextFile() {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    CAppendedTextFile(const CAppendedTextFile&) = delete;
    CAppendedTextFile& operator=(const CAppendedTextFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    std::FILE* Get() const { return m_file; }

private:
    std::FILE* m_file;
};

// A step in samples that the blocks can count with: at least 1.
inline long long UsableStep(long long step) {
    return step < 1 ? 1 : step;
}
