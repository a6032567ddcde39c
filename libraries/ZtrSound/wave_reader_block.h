// CWaveReaderBlock: what WaveFileReader and WaveFileReaderVariableSpeed have in common. Both play
// a PCM wave file under transport commands, on their own pace or on a "Clock" input, with the
// same file, looping and pacing parameters, the same run-time file change and the same frame
// around a pass; each keeps its own transport states and its own way of reading a buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_declared.h"
#include "wave_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/sound.h"

// What the readers' declarations share: the library's about dialog and the transport dialog, the
// six transport icons and the two outputs.
constexpr ZtrBlockMeta ReaderMeta(ZtrBlockMeta meta) {
    meta = SoundMeta(meta);
    meta.guiFlags |= ZTRGF_CUSTOM_DIALOG;
    meta.icons = ZtrIcons<22001, 22004, 22003, 22002, 22022, 22023>;
    return meta;
}
inline constexpr ZtrOutputs<2> kReaderOutputs{{SoundOutput("Buffer"), BangOutput("End Of File")}};
inline constexpr const char* kReaderText =
    "Reads a standard Windows wave (.wav) file.\n"
    "Filename - indicates the name of the file to be read\n"
    "ActivationMode - choose periodic for normal usage. OnEvent causes the next buffer to be "
    "read only when a ReadFile command is received\n"
    "BufferSize - size of the output buffer, in milliseconds\n"
    "FileBufferSize - size of the internal file cache\n"
    "Continuos - sends out data even when the block is paused\n"
    "Loop - automatically restarts playing from the beginning when EOF is reached\n"
    "ReadBuffer - see ActivationMode\n"
    "Play, Pause, Stop, Rewind, FastForward, GotoBeginning, GotoEnd - standard command to "
    "specify playing speed and direction";
inline constexpr const char* kReaderExternalClockText =
    "Same as the WaveFileReader block, except that it has a sync-in input. This input is "
    "used as a clock source. The ActivationMode parameter is currently disable.";

class CWaveReaderBlock : public CSoundFormatBlock, public CReaderTransport {
public:
    // How a reader lays out what it shares. FileName, Continuous, Loop and FileBufferSize take
    // IDs 0 to 3; "ActivationMode" takes activationID, the buffer size the next two and "Read
    // buffer" the one after (none of them on a clocked reader, whose transport commands start at
    // activationID instead of after "Read buffer"); "Rewind on filechange" follows the commands.
    struct Layout {
        int activationID;
        const char* const* commands;
        const TransportButton* buttons;
        int commandCount;
        // The state after the last one a pass may run in.
        int idleState;
        // The reader's name in the messages about a file named while the patch runs.
        const char* runTimeName;
        // The message of a clock input without init data.
        const char* clockMessage;
    };

    CWaveReaderBlock(const CLSID* pCLSID, bool externalClock, const Layout& layout);

    // The groups of the readers' declarations. FileName, Continuous, Loop and FileBufferSize at
    // ids 0 to 3.
    template <class Block>
    static constexpr ZtrParams<Block, 4> FileParams() {
        using P = ZtrParamDecl<Block>;
        using B = CWaveReaderBlock;
        return {{P(kFileNameID, "FileName", ZTRP_FILE_PARAM,
                   ZtrAccessors<&B::FileName, &B::SetFileName>{}, kSoundDesignRun)
                     .Unit("Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||"),
                 P(kFileNameID + 1, "Continuous", ZTRP_BOOLEAN_PARAM, &B::m_continuous,
                   kSoundDesignRun),
                 P(kFileNameID + 2, "Loop", ZTRP_BOOLEAN_PARAM, &B::m_loop, kSoundDesignRun),
                 P(kFileNameID + 3, "FileBufferSize", ZTRP_INTEGER_PARAM, &B::m_cacheBytes,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("bytes")
                     .Min(0)}};
    }
    // A self-paced reader's "ActivationMode" at id (Layout::activationID), its buffer size at
    // id + 1 and id + 2 and "Read buffer" at id + 3.
    template <class Block>
    static constexpr auto PacingParams(int id) {
        using P = ZtrParamDecl<Block>;
        return ZtrParamList<Block>(
            P(id, "ActivationMode", ZTRP_COMBO_PARAM, &CWaveReaderBlock::m_activation,
              ZTRP_DESIGNTIME_FLAG)
                .Options(ZtrLabels<"Periodic", "OnEvent">),
            BufferSizeParams<Block>(id + 1),
            P(id + 3, "Read buffer", ZTRP_RUNTIME_FLAG | ZTRP_DISABLED_FLAG));
    }
    // The transport commands from id on (the first, Play, the one a patch can trigger from
    // outside), then "Rewind on filechange".
    template <class Block, std::size_t N>
    static constexpr ZtrParams<Block, N + 1> TransportParams(int id,
                                                             const char* const (&commands)[N]) {
        ZtrParams<Block, N + 1> params{};
        for (std::size_t k = 0; k < N; ++k) {
            params[k] = ZtrParamDecl<Block>(id + static_cast<int>(k), commands[k],
                                            ZTRP_RUNTIME_FLAG | (k == 0 ? ZTRP_EXPORTED_FLAG : 0));
        }
        params[N] = ZtrParamDecl<Block>(id + static_cast<int>(N), "Rewind on filechange",
                                        ZTRP_BOOLEAN_PARAM, &CWaveReaderBlock::m_rewindOnChange,
                                        kSoundDesignRun);
        return params;
    }

    // The side effects of the groups' parameters: the pacing mode, "Read buffer" and the
    // transport commands.
    HRESULT OnParamChanged(int ID);
    // Up to a stopped reader: the file opened for its shape, the output's init data and the
    // reader's buffers, the pacing begun and the controls shown.
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

protected:
    // The reader's own buffers for the output's init data, while m_file still holds the format
    // (Init closes it after).
    virtual void AllocateBuffers() = 0;
    // One pass in a running state: reads or silences output 0 and moves the saved position;
    // endOfFile asks for the "End Of File" bang.
    virtual void RunPass(int state, bool open, bool& endOfFile) = 0;
    void OutputSilence();
    int TransportID() const { return m_transportID; }

    const bool m_externalClock;
    bool m_continuous = true;
    bool m_loop = true;
    DWORD m_savedPosition = 0;
    std::unique_ptr<CWaveFile> m_file;
    ZTR_SOUNDBUFFER_INIT_DATA m_initData{};
    // The bits per sample of the file opened at Init, which the reader's buffers are made for.
    WORD m_bitsPerSample = 0;

private:
    static constexpr int kFileNameID = 0;

    int ReadBufferID() const { return m_layout.activationID + 3; }
    const std::string& FileName() const { return m_fileName; }
    // Between Init and Done the patch is locked and the output's shape is fixed: only a file of
    // the same shape may take the place of the one being read.
    HRESULT SetFileName(const std::string& name);
    HRESULT ChangeFile(const std::string& name);

    const Layout m_layout;
    const int m_transportID;
    std::string m_fileName = "sound.wav";
    int m_cacheBytes = 4096;
    bool m_rewindOnChange = true;
    int m_activation = CReaderPacing::kPeriodic;
    CReaderPacing m_pacing;
};
