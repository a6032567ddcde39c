// The recording file of "SaveToFile" and "LoadFromFile": one datatype, its init data, then any
// number of sessions of time-stamped serialised values. All integers are 32-bit little-endian.
//
//   header      36 bytes  "ZONTARA\0", the recorder's class id, version 1, extra bytes, sessions
//   input info  24 bytes  the datatype's class id, its init-data size, extra bytes
//   init data, its extra bytes
//   per session: start chunk (12: time, data chunk count, extra), its extra bytes;
//                per value a data chunk (20: system time, input time, counter, value size,
//                extra), its extra bytes and the value; stop chunk (8: time, extra), its extra.
//
// A recorder keeps the header's session count and its session's data chunk count up to date on
// disk as it goes (the count after each value is whole), so a recording cut short by a crash
// loses at most the value being written; the session it was writing simply has no stop chunk,
// which the next recorder on the file puts back before it appends.
#pragma once

#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/system_file.h"
#include "platform/types.h"

struct RecordHeader {
    char szID[8] = {'Z', 'O', 'N', 'T', 'A', 'R', 'A', '\0'};
    CLSID blockCLSID{};
    DWORD dwVersion = 1;
    DWORD dwExtraBytes = 0;
    DWORD dwNumSessions = 0;
};

struct RecordInputInfo {
    CLSID clsidDatatype{};
    DWORD dwInitDataSize = 0;
    DWORD dwExtraBytes = 0;
};

struct RecordStartChunk {
    DWORD dwTimeStamp = 0;
    DWORD dwNumChunks = 0;
    DWORD dwExtraBytes = 0;
};

struct RecordDataChunk {
    DWORD dwSystemTimeStamp = 0;
    DWORD dwTimeStamp = 0;
    DWORD dwCounter = 0;
    DWORD dwSize = 0;
    DWORD dwExtraBytes = 0;
};

struct RecordStopChunk {
    DWORD dwTimeStamp = 0;
    DWORD dwExtraBytes = 0;
};

inline constexpr DWORD kRecordHeaderSize = 36;
inline constexpr DWORD kRecordInputInfoSize = 24;
inline constexpr DWORD kRecordStartChunkSize = 12;
inline constexpr DWORD kRecordDataChunkSize = 20;
inline constexpr DWORD kRecordStopChunkSize = 8;
// Where the counts a recorder keeps up to date lie: in the header, and in a start chunk.
inline constexpr long long kRecordSessionCountOffset = 32;
inline constexpr long long kRecordChunkCountOffset = 4;

// An open recording file with a position. Every read and skip stays inside the file: a size read
// from the file that reaches past its end fails the operation instead of being trusted.
class CRecordFile {
public:
    CRecordFile() = default;
    ~CRecordFile() { Close(); }
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // For reading and writing, created when missing, locked against other recorders.
    bool OpenReadWrite(const std::string& name);
    bool OpenRead(const std::string& name);
    // Creates the file empty, replacing an existing one.
    static bool CreateEmpty(const std::string& name);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    // The last failure of the file, with its name and the system's reason.
    const std::string& GetError() const { return m_file.GetError(); }

    long long Size() const;
    long long Tell() const { return m_offset; }
    bool Seek(long long offset);
    // Moves on by n bytes; false when that passes the end of the file.
    bool Skip(DWORD n);

    bool Read(RecordHeader* header);
    bool Read(RecordInputInfo* info);
    bool Read(RecordStartChunk* chunk);
    bool Read(RecordDataChunk* chunk);
    bool Read(RecordStopChunk* chunk);
    // n bytes into *bytes; false (reading nothing) when fewer remain.
    bool ReadBytes(DWORD n, std::vector<BYTE>* bytes);

    bool Write(const RecordHeader& header);
    bool Write(const RecordInputInfo& info);
    bool Write(const RecordStartChunk& chunk);
    bool Write(const RecordDataChunk& chunk);
    bool Write(const RecordStopChunk& chunk);
    bool WriteBytes(const void* data, DWORD n);
    // Writes one count at an offset of the file, leaving the position where it was.
    bool WriteCountAt(long long offset, DWORD value);
    // Cuts the file at the current position (what follows a session cut short).
    bool TruncateHere();

private:
    bool ReadExact(BYTE* data, DWORD n);

    ztr::CSystemFile m_file;
    long long m_offset = 0;
};

// Why a walk over a recording stopped: the message (a format with one %u, the number) and whether
// it is severe.
struct RecordWalkFailure {
    const char* format = "";
    DWORD number = 0;
    bool severe = false;
};

// Moves over one whole session from its start chunk (`session` numbers the messages). bMendEnd:
// the last session of a file opened for appending, which a recorder cut short left without its
// stop chunk: what follows its last whole value is cut off and a stop chunk put in its place.
// False with *failure set.
bool SkipRecordSession(CRecordFile& file, DWORD session, bool bMendEnd, RecordWalkFailure* failure);
