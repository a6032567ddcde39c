// What the blocks of the library share: their user interface, the sound-buffer pins they declare
// and the format of the buffer on an input.
#pragma once

#include <cstdio>
#include <string>

#include "zontara/contract_ids.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

// The library's about dialog, which every block names.
inline constexpr UINT kAToolsAboutDialog = 22000;
// Most blocks of a kind in one patch, for the blocks that keep a limit.
inline constexpr int kAToolsMaxInstances = 10;
// Parameter flags the blocks combine most.
inline constexpr DWORD kAToolsDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
// An input that must be fed for the block to initialise and to run.
inline constexpr DWORD kAToolsRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

// A declaration's metadata with the library's common settings: passive, the about dialog.
constexpr ZtrBlockMeta AToolsMeta(ZtrBlockMeta meta) {
    meta.version = "1.0";
    meta.execution = ZtrExecution::Passive;
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kAToolsAboutDialog;
    return meta;
}

constexpr ZtrInputDecl SoundInput(const char* name, DWORD flags) {
    return {name, CLSID_DTSoundBuffer, IID_IDTSoundBuffer, flags};
}
constexpr ZtrOutputDecl SoundOutput(const char* name) {
    return {name, CLSID_DTSoundBuffer, IID_IDTSoundBuffer};
}

// The format of the buffers on input ID, from the linked output's init data; false without it.
inline bool ReadSoundFormat(CZtrSchedulerClient* block, int ID, ZTR_SOUNDBUFFER_INIT_DATA* format) {
    const auto* data = static_cast<const ZTR_SOUNDBUFFER_INIT_DATA*>(block->GetInputInitData(ID));
    if (data == nullptr) {
        return false;
    }
    *format = *data;
    return true;
}

// Input 0 and output 0 as sound buffers, locked for one Execute: the input first, and unlocked in
// the reverse order when the holder goes.
class CSoundPinLocks {
public:
    explicit CSoundPinLocks(CZtrBlock* block)
        : m_inputs(block),
          m_outputs(block),
          m_input(m_inputs.Lock<IDTSoundBuffer>(0)),
          m_output(m_outputs.Lock<IDTSoundBuffer>(0)) {}
    bool Held() const { return m_input != nullptr && m_output != nullptr; }
    IDTSoundBuffer* Input() const { return m_input; }
    IDTSoundBuffer* Output() const { return m_output; }

private:
    CZtrInputLock m_inputs;
    CZtrOutputLock m_outputs;
    IDTSoundBuffer* const m_input;
    IDTSoundBuffer* const m_output;
};

// Channel `channel` of a buffer.
inline float* Samples(IDTSoundBuffer* buffer, DWORD channel) {
    float* samples = nullptr;
    buffer->GetBuffer(channel, &samples);
    return samples;
}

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
