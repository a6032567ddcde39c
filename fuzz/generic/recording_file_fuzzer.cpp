// Arbitrary bytes as a recording file, read the way a player reads it (header, input information,
// init data, then every session value by value) and then opened for appending the way a recorder
// opens it, which mends a last session cut short and adds a session. Any input must be read to a
// clean refusal, never a crash, a read past the end or a hang; a file the recorder appended to must
// read back whole.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record_file.h"

namespace {

std::string g_path;

// The player's road through the file; false at the first thing it refuses.
bool ReadAsAPlayer(CRecordFile& file, DWORD* sessions) {
    RecordHeader header;
    RecordInputInfo info;
    std::vector<BYTE> bytes;
    if (!file.Read(&header) || !file.Skip(header.dwExtraBytes) || !file.Read(&info) ||
        !file.ReadBytes(info.dwInitDataSize, &bytes) || !file.Skip(info.dwExtraBytes))
        return false;
    *sessions = header.dwNumSessions;
    for (DWORD s = 0; s < header.dwNumSessions; ++s) {
        const long long start = file.Tell();
        RecordStartChunk chunk;
        if (!file.Read(&chunk) || !file.Skip(chunk.dwExtraBytes))
            return false;
        for (DWORD i = 0; i < chunk.dwNumChunks; ++i) {
            RecordDataChunk data;
            if (!file.Read(&data) || !file.Skip(data.dwExtraBytes) ||
                !file.ReadBytes(data.dwSize, &bytes))
                return false;
        }
        // The walk a later session's start takes must end where the values did.
        RecordWalkFailure failure;
        const long long afterValues = file.Tell();
        if (!file.Seek(start) || !SkipRecordSession(file, s, false, &failure))
            return s + 1 == header.dwNumSessions && file.Seek(afterValues);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/ztr-recording-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0)
        std::abort();
    ::close(fd);
    g_path = pattern;
    std::atexit([] { ::unlink(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    DWORD sessions = 0;
    {
        CRecordFile file;
        if (!file.OpenRead(g_path))
            std::abort();
        if (!ReadAsAPlayer(file, &sessions) || sessions == 0)
            return 0;
    }
    // A file the player accepts: the recorder walks it, mending its end, and appends a session.
    CRecordFile file;
    if (!file.OpenReadWrite(g_path))
        std::abort();
    RecordHeader header;
    RecordInputInfo info;
    std::vector<BYTE> bytes;
    if (!file.Read(&header) || !file.Skip(header.dwExtraBytes) || !file.Read(&info) ||
        !file.ReadBytes(info.dwInitDataSize, &bytes) || !file.Skip(info.dwExtraBytes))
        std::abort();
    for (DWORD s = 0; s < header.dwNumSessions; ++s) {
        RecordWalkFailure failure;
        if (!SkipRecordSession(file, s, s + 1 == header.dwNumSessions, &failure))
            return 0;
    }
    const long long start = file.Tell();
    if (!file.Write(RecordStartChunk{}) || !file.Write(RecordStopChunk{}) ||
        !file.WriteCountAt(kRecordSessionCountOffset, header.dwNumSessions + 1))
        std::abort();
    // The appended session is found where it was written.
    if (!file.Seek(start))
        std::abort();
    RecordWalkFailure failure;
    if (!SkipRecordSession(file, header.dwNumSessions, false, &failure) ||
        file.Tell() != file.Size())
        std::abort();
    return 0;
}
