// "SaveToFile" records the values on its input, of any datatype, into a recording file, one
// session per start of the patch; "LoadFromFile" plays a session back with its recorded spacing.
#include <cstring>
#include <string>
#include <vector>

#include "generic_block.h"
#include "generic_clsids.h"
#include "record_file.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/write_failure.h"

namespace {

enum { kFileName = 0, kWriteMode = 1 };
enum { kLoadFileName = 0, kStartingSession = 1, kLoop = 2 };

// What both blocks do with a recording file: check its header and walk over whole sessions.
template <class Block>
class CRecordBlock : public CZtrDeclaredBlock<Block> {
protected:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // Reads the header at the current position into m_header, checks it and skips its extra
    // bytes.
    bool ReadHeader() {
        if (!m_file.Read(&m_header)) {
            this->PrintSevereError("Failed to read header\n");
            return false;
        }
        if (m_header.blockCLSID != CLSID_GenericSaveToFile) {
            this->PrintError("Header error: invalid field blockCLSID\n");
            return false;
        }
        if (m_header.dwVersion != 1) {
            this->PrintError("Header error: invalid version\n");
            return false;
        }
        if (std::memcmp(m_header.szID, "ZONTARA", 7) != 0) {
            this->PrintError("Header error: invalid field szID\n");
            return false;
        }
        return SkipExtra(m_header.dwExtraBytes);
    }

    bool SkipExtra(DWORD n) {
        if (m_file.Skip(n))
            return true;
        this->PrintError("Failed to skip extra bytes\n");
        return false;
    }

    // Moves over one whole session (number `session`, for the messages). bMendEnd: the last
    // session of a file being appended to, which a crash may have left without its stop chunk.
    bool SkipSession(DWORD session, bool bMendEnd = false) {
        RecordWalkFailure failure;
        if (SkipRecordSession(m_file, session, bMendEnd, &failure))
            return true;
        if (failure.severe)
            this->PrintSevereError(failure.format, failure.number);
        else
            this->PrintError(failure.format, failure.number);
        return false;
    }

    // A failure the scheduler reported, or E_FAIL when its last call did not fail.
    static HRESULT LastFailure() {
        const HRESULT hr = ZtrGetErrorCode();
        return FAILED(hr) ? hr : E_FAIL;
    }

    CRecordFile m_file;
    RecordHeader m_header;
    RecordInputInfo m_inputInfo;
    std::vector<BYTE> m_initData;
};

// ---- "SaveToFile" ------------------------------------------------------------------------------

class CSaveToFile : public CRecordBlock<CSaveToFile> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CSaveToFile>;
        return ZtrDeclare<CSaveToFile>(
            GenericMeta({.clsid = &CLSID_GenericSaveToFile,
                         .name = "SaveToFile",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<22023>,
                         .description = "Save the input to file."}),
            ZtrInputs<1>{{{"Input", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype, kRequiredInput}}},
            ZtrOutputs<0>{},
            ZtrParams<CSaveToFile, 2>{{P(kFileName, "FileName", ZTRP_FILE_PARAM,
                                         &CSaveToFile::m_fileName, ZTRP_DESIGNTIME_FLAG),
                                       P(kWriteMode, "Write mode", ZTRP_COMBO_PARAM,
                                         &CSaveToFile::m_writeMode, ZTRP_DESIGNTIME_FLAG)
                                           .Options(ZtrLabels<"Overwrite", "Append">)}});
    }

    explicit CSaveToFile(const CLSID* pCLSID) : CRecordBlock(pCLSID) {
        m_header.blockCLSID = CLSID_GenericSaveToFile;
    }

    STDMETHOD(Init)() override {
        m_inputInfo = RecordInputInfo{};
        m_inputInfo.clsidDatatype = GetInputCLSID(0);
        if (m_inputInfo.clsidDatatype == CLSID_NULL) {
            PrintSevereError("Cannot get the CLSID of the input datatype\n");
            return LastFailure();
        }
        m_inputInfo.dwInitDataSize = GetInputInitDataSize(0);
        m_initData.clear();
        if (m_inputInfo.dwInitDataSize != 0) {
            const BYTE* data = static_cast<const BYTE*>(GetInputInitData(0));
            if (data == nullptr) {
                PrintSevereError("Error accessing init data\n");
                return LastFailure();
            }
            m_initData.assign(data, data + m_inputInfo.dwInitDataSize);
        }
        if (m_writeMode == 0)
            CRecordFile::CreateEmpty(m_fileName);
        return S_OK;
    }

    STDMETHOD(Start)() override {
        if (!m_file.OpenReadWrite(m_fileName)) {
            PrintSevereError("Failed to create file %s\n", m_fileName.c_str());
            PrintSevereError("%s\n", m_file.GetError().c_str());
            return E_FAIL;
        }
        if (!PrepareSession()) {
            m_file.Close();
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (!m_file.IsOpen())
            return E_FAIL;
        if (m_writeFailure.Failed())
            return S_OK;
        CZtrInputLock in(this);
        auto* value = static_cast<IZontaraDatatype*>(in.Lock(0));
        RecordDataChunk chunk;
        chunk.dwSystemTimeStamp = GetSystemTimeStamp();
        chunk.dwTimeStamp = GetInputTimeStamp(0);
        chunk.dwCounter = GetInputCounter(0);
        DWORD size = 0;
        if (value == nullptr || FAILED(value->GetSerializedSize(&size)) || size == 0) {
            PrintError(
                "GetSerializedSize failed (TimeStamp: %u; Counter: %u; SystemTimeStamp: %u), "
                "saving with zero size\n",
                chunk.dwTimeStamp, chunk.dwCounter, chunk.dwSystemTimeStamp);
            size = 0;
        } else {
            m_buffer.assign(size, 0);
            if (FAILED(value->Serialize(m_buffer.data()))) {
                PrintError(
                    "Serialize failed (TimeStamp: %u; Counter: %u; SystemTimeStamp: %u; Size: "
                    "%u), saving with zero size\n",
                    chunk.dwTimeStamp, chunk.dwCounter, chunk.dwSystemTimeStamp, size);
                size = 0;
            }
        }
        chunk.dwSize = size;
        const long long before = m_file.Tell();
        if (!m_file.Write(chunk) || !m_file.WriteBytes(m_buffer.data(), size)) {
            LoseTheRest(before);
            return S_OK;
        }
        // Counted on disk only once the value is whole.
        ++m_start.dwNumChunks;
        if (!m_file.WriteCountAt(m_startOffset + kRecordChunkCountOffset, m_start.dwNumChunks)) {
            PrintSevereError("Failed to write start chunk\n");
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        if (!m_file.IsOpen())
            return S_OK;
        const bool ok = FinishSession();
        m_file.Close();
        m_writeFailure.Reset();
        return ok ? S_OK : E_FAIL;
    }

    STDMETHOD(Done)() override {
        m_file.Close();
        m_initData.clear();
        return S_OK;
    }

private:
    // A file that takes no more (a full disk) keeps the values it took: what did not fit is cut
    // off, the failure is reported once and the session ends with the last whole value.
    void LoseTheRest(long long end) {
        const std::string error = m_file.GetError();
        if (m_file.Seek(end))
            m_file.TruncateHere();
        m_writeFailure.Fail(*this, "Generic.SaveToFile", error);
    }

    // Writes the header of an empty file, checks that the file records this input, walks over its
    // sessions and writes the start chunk of a new one.
    bool PrepareSession() {
        if (m_file.Size() == 0) {
            RecordHeader header;
            header.blockCLSID = CLSID_GenericSaveToFile;
            if (!m_file.Write(header)) {
                PrintSevereError("Failed to write header\n");
                return false;
            }
            if (!m_file.Write(m_inputInfo)) {
                PrintSevereError("Failed to InputInfo data (input CLSID and InitData size)\n");
                return false;
            }
            if (!m_file.WriteBytes(m_initData.data(), m_inputInfo.dwInitDataSize)) {
                PrintSevereError("Failed to write init data of the input\n");
                return false;
            }
        }
        if (!m_file.Seek(0)) {
            PrintSevereError("Failed to move the file pointer to start of file\n");
            return false;
        }
        if (!ReadHeader())
            return false;
        RecordInputInfo stored;
        if (!m_file.Read(&stored)) {
            PrintSevereError("Failed to read InputInfo\n");
            return false;
        }
        if (stored.clsidDatatype != m_inputInfo.clsidDatatype ||
            stored.dwInitDataSize != m_inputInfo.dwInitDataSize) {
            PrintSevereError("Mismatched InputInfo (wrong clsid or InitdataSize)\n");
            return false;
        }
        std::vector<BYTE> storedInit;
        if (!m_file.ReadBytes(stored.dwInitDataSize, &storedInit)) {
            PrintSevereError("Failed to read InitData\n");
            return false;
        }
        if (storedInit != m_initData) {
            PrintSevereError("Mismatched InitData\n");
            return false;
        }
        if (!SkipExtra(stored.dwExtraBytes))
            return false;
        for (DWORD s = 0; s < m_header.dwNumSessions; ++s) {
            if (!SkipSession(s, s + 1 == m_header.dwNumSessions))
                return false;
        }
        m_startOffset = m_file.Tell();
        m_start = RecordStartChunk{GetSystemTimeStamp(), 0, 0};
        if (!m_file.Write(m_start)) {
            PrintSevereError("Failed to write start chunk\n");
            return false;
        }
        ++m_header.dwNumSessions;
        if (!m_file.WriteCountAt(kRecordSessionCountOffset, m_header.dwNumSessions)) {
            PrintSevereError("Failed to write header\n");
            return false;
        }
        return true;
    }

    bool FinishSession() {
        const RecordStopChunk stop{GetSystemTimeStamp(), 0};
        const long long end = m_file.Tell();
        if (!m_file.Write(stop)) {
            if (!m_writeFailure.Failed()) {
                PrintSevereError("Failed to write stop chunk\n");
                return false;
            }
            // After a lost write the session may end without its stop chunk, which the next
            // session mends; its values and their count are on the disk.
            if (m_file.Seek(end))
                m_file.TruncateHere();
        }
        if (!m_file.Seek(m_startOffset)) {
            PrintSevereError("Failed to move the file pointer to start chunk\n");
            return false;
        }
        if (!m_file.Write(m_start)) {
            PrintSevereError("Failed to write start chunk\n");
            return false;
        }
        if (!m_file.Seek(0)) {
            PrintSevereError("Failed to move the file pointer to start of file\n");
            return false;
        }
        if (!m_file.Write(m_header)) {
            PrintSevereError("Failed to write header\n");
            return false;
        }
        return true;
    }

    std::string m_fileName = "FileName.zadt";
    int m_writeMode = 0;
    RecordStartChunk m_start;
    long long m_startOffset = 0;
    std::vector<BYTE> m_buffer;
    CZtrWriteFailure m_writeFailure;
};

// ---- "LoadFromFile" ----------------------------------------------------------------------------

class CLoadFromFile : public CRecordBlock<CLoadFromFile> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CLoadFromFile>;
        return ZtrDeclare<CLoadFromFile>(
            GenericMeta({.clsid = &CLSID_GenericLoadFromFile,
                         .name = "LoadFromFile",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<28009>,
                         .description = "Plays back a recording file made by SaveToFile, one "
                                        "session at a time, with the recorded timing.",
                         .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{{"Output", CLSID_ZtrAnyDatatype, IID_IZontaraDatatype}}},
            ZtrParams<CLoadFromFile, 3>{
                {P(kLoadFileName, "FileName", ZTRP_FILE_PARAM, &CLoadFromFile::m_fileName,
                   ZTRP_DESIGNTIME_FLAG),
                 P(kStartingSession, "Starting session", ZTRP_INTEGER_PARAM,
                   &CLoadFromFile::m_startingSession, ZTRP_DESIGNTIME_FLAG)
                     .Min(0),
                 P(kLoop, "Loop", ZTRP_BOOLEAN_PARAM, &CLoadFromFile::m_loop, kGenericDesignRun)}});
    }

    using CRecordBlock::CRecordBlock;

    STDMETHOD(Init)() override { return Open(true); }

    STDMETHOD(Start)() override {
        if (m_session >= m_header.dwNumSessions) {
            PrintError("Session %u is not available in the file\n", m_session);
            return E_FAIL;
        }
        // Find the session's start: Stop moved the session number on without reading the rest
        // of the session just played.
        while (m_sessionOffsets.size() <= m_session) {
            if (!m_file.Seek(m_sessionOffsets.back()) ||
                !SkipSession(static_cast<DWORD>(m_sessionOffsets.size() - 1)))
                return E_FAIL;
            m_sessionOffsets.push_back(m_file.Tell());
        }
        if (!m_file.Seek(m_sessionOffsets[m_session]) || !m_file.Read(&m_start)) {
            PrintSevereError("Failed to read Start chunk\n");
            return E_FAIL;
        }
        if (!SkipExtra(m_start.dwExtraBytes))
            return E_FAIL;
        m_chunksRead = 0;
        m_ended = false;
        m_damaged = false;
        return ReadDataChunk() ? S_OK : E_FAIL;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (m_ended) {
            StopScheduler();
            return S_OK;
        }
        {
            CZtrOutputLock out(this);
            auto* value = static_cast<IZontaraDatatype*>(out.Lock(0));
            if (value != nullptr)
                value->Unserialize(m_chunk.dwSize, m_value.empty() ? nullptr : m_value.data());
        }
        const DWORD previous = m_chunk.dwTimeStamp;
        if (ReadDataChunk()) {
            SetPollingTime(m_chunk.dwTimeStamp - previous);
        } else if (!m_loop || m_damaged) {
            // A damaged file is reported once and ends the playback: looping would meet the
            // same damage again at once.
            m_ended = true;
        } else {
            Stop();
            Done();
            if (FAILED(Open(false)) || FAILED(Start()))
                m_ended = true;
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        m_value.clear();
        ++m_session;
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_file.Close();
        m_initData.clear();
        m_sessionOffsets.clear();
        return S_OK;
    }

private:
    // Opens the file, reads what precedes the sessions, declares the output when asked and moves
    // to the starting session.
    HRESULT Open(bool declareOutput) {
        m_sessionOffsets.clear();
        if (!m_file.OpenRead(m_fileName)) {
            PrintSevereError("Failed to open file %s\n", m_fileName.c_str());
            return E_FAIL;
        }
        if (m_file.Size() == 0) {
            PrintError("File is empty\n");
            return E_FAIL;
        }
        if (!ReadHeader())
            return E_FAIL;
        if (!m_file.Read(&m_inputInfo)) {
            PrintSevereError("Failed to read InputInfo\n");
            return E_FAIL;
        }
        if (!m_file.ReadBytes(m_inputInfo.dwInitDataSize, &m_initData)) {
            PrintSevereError("Failed to read InitData\n");
            return E_FAIL;
        }
        if (!SkipExtra(m_inputInfo.dwExtraBytes))
            return E_FAIL;
        if (declareOutput) {
            SetOutputCLSID(0, m_inputInfo.clsidDatatype);
            SetOutputInitData(0, m_initData.empty() ? nullptr : m_initData.data());
        }
        m_session = m_startingSession > 0 ? static_cast<DWORD>(m_startingSession) : 0;
        if (m_session >= m_header.dwNumSessions && m_header.dwNumSessions > 0) {
            PrintWarning(
                "The specified session (%u) does not exist. Using the last one (%u) instead\n",
                m_session, m_header.dwNumSessions - 1);
            m_session = m_header.dwNumSessions - 1;
        }
        m_sessionOffsets.push_back(m_file.Tell());
        for (DWORD s = 0; s < m_session && s < m_header.dwNumSessions; ++s) {
            if (!SkipSession(s))
                return E_FAIL;
            m_sessionOffsets.push_back(m_file.Tell());
        }
        return S_OK;
    }

    // The next value of the session into m_chunk and m_value; false at the end of the session or
    // on a chunk that cannot be read.
    bool ReadDataChunk() {
        if (m_chunksRead >= m_start.dwNumChunks)
            return false;
        m_damaged = true;
        if (!m_file.Read(&m_chunk)) {
            PrintSevereError("Failed to read Serialize chunk %u\n", m_chunksRead);
            return false;
        }
        if (!SkipExtra(m_chunk.dwExtraBytes))
            return false;
        if (!m_file.ReadBytes(m_chunk.dwSize, &m_value)) {
            PrintSevereError("Failed to read Serialize chunk %u\n", m_chunksRead);
            return false;
        }
        m_damaged = false;
        ++m_chunksRead;
        return true;
    }

    std::string m_fileName = "FileName.zadt";
    int m_startingSession = 0;
    bool m_loop = true;
    DWORD m_session = 0;
    std::vector<long long> m_sessionOffsets;  // start chunks of sessions 0, 1, ... found so far
    RecordStartChunk m_start;
    RecordDataChunk m_chunk;
    std::vector<BYTE> m_value;
    DWORD m_chunksRead = 0;
    bool m_ended = false;
    bool m_damaged = false;  // the last chunk could not be read
};

}  // namespace

ZTR_DECLARED_COMPONENT(GenericSaveToFile, CSaveToFile);
ZTR_DECLARED_COMPONENT(GenericLoadFromFile, CLoadFromFile);
