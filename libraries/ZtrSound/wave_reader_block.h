// CWaveReaderBlock: what WaveFileReader and WaveFileReaderVariableSpeed have in common. Both play
// a PCM wave file under transport commands, on their own pace or on a "Clock" input, with the
// same file, looping and pacing parameters, the same run-time file change and the same frame
// around a pass; each keeps its own transport states and its own way of reading a buffer.
#pragma once

#include <memory>
#include <string>

#include "reader_shared.h"
#include "reader_transport.h"
#include "sound_format_block.h"
#include "wave_file.h"
#include "zontara/datatypes/sound.h"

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

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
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

private:
    int RewindOnChangeID() const { return m_transportID + m_layout.commandCount; }
    int ReadBufferID() const { return m_layout.activationID + 3; }
    HRESULT ChangeFile(const std::string& name);

    const Layout m_layout;
    const int m_transportID;
    std::string m_fileName = "sound.wav";
    int m_cacheBytes = 4096;
    bool m_rewindOnChange = true;
    int m_activation = CReaderPacing::kPeriodic;
    CReaderPacing m_pacing;
};
