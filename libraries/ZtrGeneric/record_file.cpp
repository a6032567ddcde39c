#include "record_file.h"

#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace le = ztr::le;

// Only a regular file is a recording: a pipe or a device named as one would block or never end,
// and the file helper refuses them.
bool CRecordFile::OpenReadWrite(const std::string& name) {
    Close();
    // No other recorder may share the file while a session is written.
    if (!m_file.Open(name, ztr::kOpenReadWrite | ztr::kOpenCreate, "recording") ||
        !m_file.TryLock()) {
        Close();
        return false;
    }
    return true;
}

bool CRecordFile::OpenRead(const std::string& name) {
    Close();
    return m_file.Open(name, ztr::kOpenRead, "recording");
}

bool CRecordFile::CreateEmpty(const std::string& name) {
    ztr::CSystemFile file;
    return file.Open(name, ztr::kOpenReplace, "recording") && file.Close();
}

void CRecordFile::Close() {
    m_file.Close();
    m_offset = 0;
}

long long CRecordFile::Size() const {
    const long long size = m_file.IsOpen() ? m_file.GetSize() : 0;
    return size > 0 ? size : 0;
}

bool CRecordFile::Seek(long long offset) {
    if (!m_file.IsOpen() || offset < 0 || m_file.Seek(offset) != offset)
        return false;
    m_offset = offset;
    return true;
}

bool CRecordFile::Skip(DWORD n) {
    if (m_offset + n > Size())
        return false;
    return Seek(m_offset + n);
}

bool CRecordFile::ReadExact(BYTE* data, DWORD n) {
    if (!m_file.IsOpen() || m_offset + n > Size() || !m_file.ReadExactly(data, n))
        return false;
    m_offset += n;
    return true;
}

bool CRecordFile::ReadBytes(DWORD n, std::vector<BYTE>* bytes) {
    if (m_offset + n > Size())
        return false;
    bytes->resize(n);
    return ReadExact(bytes->data(), n);
}

bool CRecordFile::WriteBytes(const void* data, DWORD n) {
    if (!m_file.IsOpen() || !m_file.Write(data, n))
        return false;
    m_offset += n;
    return true;
}

bool CRecordFile::WriteCountAt(long long offset, DWORD value) {
    BYTE raw[4];
    le::StoreU32(raw, value);
    return m_file.IsOpen() && m_file.WriteAt(offset, raw, sizeof raw);
}

bool CRecordFile::TruncateHere() {
    return m_file.IsOpen() && m_file.Truncate(m_offset);
}

bool CRecordFile::Read(RecordHeader* header) {
    BYTE raw[kRecordHeaderSize];
    if (!ReadExact(raw, sizeof raw))
        return false;
    std::memcpy(header->szID, raw, 8);
    header->blockCLSID = le::LoadGuid(raw + 8);
    header->dwVersion = le::LoadU32(raw + 24);
    header->dwExtraBytes = le::LoadU32(raw + 28);
    header->dwNumSessions = le::LoadU32(raw + 32);
    return true;
}

bool CRecordFile::Write(const RecordHeader& header) {
    BYTE raw[kRecordHeaderSize];
    std::memcpy(raw, header.szID, 8);
    le::StoreGuid(raw + 8, header.blockCLSID);
    le::StoreU32(raw + 24, header.dwVersion);
    le::StoreU32(raw + 28, header.dwExtraBytes);
    le::StoreU32(raw + 32, header.dwNumSessions);
    return WriteBytes(raw, sizeof raw);
}

bool CRecordFile::Read(RecordInputInfo* info) {
    BYTE raw[kRecordInputInfoSize];
    if (!ReadExact(raw, sizeof raw))
        return false;
    info->clsidDatatype = le::LoadGuid(raw);
    info->dwInitDataSize = le::LoadU32(raw + 16);
    info->dwExtraBytes = le::LoadU32(raw + 20);
    return true;
}

bool CRecordFile::Write(const RecordInputInfo& info) {
    BYTE raw[kRecordInputInfoSize];
    le::StoreGuid(raw, info.clsidDatatype);
    le::StoreU32(raw + 16, info.dwInitDataSize);
    le::StoreU32(raw + 20, info.dwExtraBytes);
    return WriteBytes(raw, sizeof raw);
}

bool CRecordFile::Read(RecordStartChunk* chunk) {
    BYTE raw[kRecordStartChunkSize];
    if (!ReadExact(raw, sizeof raw))
        return false;
    chunk->dwTimeStamp = le::LoadU32(raw);
    chunk->dwNumChunks = le::LoadU32(raw + 4);
    chunk->dwExtraBytes = le::LoadU32(raw + 8);
    return true;
}

bool CRecordFile::Write(const RecordStartChunk& chunk) {
    BYTE raw[kRecordStartChunkSize];
    le::StoreU32(raw, chunk.dwTimeStamp);
    le::StoreU32(raw + 4, chunk.dwNumChunks);
    le::StoreU32(raw + 8, chunk.dwExtraBytes);
    return WriteBytes(raw, sizeof raw);
}

bool CRecordFile::Read(RecordDataChunk* chunk) {
    BYTE raw[kRecordDataChunkSize];
    if (!ReadExact(raw, sizeof raw))
        return false;
    chunk->dwSystemTimeStamp = le::LoadU32(raw);
    chunk->dwTimeStamp = le::LoadU32(raw + 4);
    chunk->dwCounter = le::LoadU32(raw + 8);
    chunk->dwSize = le::LoadU32(raw + 12);
    chunk->dwExtraBytes = le::LoadU32(raw + 16);
    return true;
}

bool CRecordFile::Write(const RecordDataChunk& chunk) {
    BYTE raw[kRecordDataChunkSize];
    le::StoreU32(raw, chunk.dwSystemTimeStamp);
    le::StoreU32(raw + 4, chunk.dwTimeStamp);
    le::StoreU32(raw + 8, chunk.dwCounter);
    le::StoreU32(raw + 12, chunk.dwSize);
    le::StoreU32(raw + 16, chunk.dwExtraBytes);
    return WriteBytes(raw, sizeof raw);
}

bool CRecordFile::Read(RecordStopChunk* chunk) {
    BYTE raw[kRecordStopChunkSize];
    if (!ReadExact(raw, sizeof raw))
        return false;
    chunk->dwTimeStamp = le::LoadU32(raw);
    chunk->dwExtraBytes = le::LoadU32(raw + 4);
    return true;
}

bool CRecordFile::Write(const RecordStopChunk& chunk) {
    BYTE raw[kRecordStopChunkSize];
    le::StoreU32(raw, chunk.dwTimeStamp);
    le::StoreU32(raw + 4, chunk.dwExtraBytes);
    return WriteBytes(raw, sizeof raw);
}

namespace {

bool Fail(RecordWalkFailure* failure, const char* format, DWORD number, bool severe) {
    *failure = RecordWalkFailure{format, number, severe};
    return false;
}

bool SkipExtra(CRecordFile& file, DWORD n, RecordWalkFailure* failure) {
    return file.Skip(n) || Fail(failure, "Failed to skip extra bytes\n", 0, false);
}

bool MendSessionEnd(CRecordFile& file, RecordWalkFailure* failure) {
    const long long end = file.Tell();
    RecordStopChunk stop;
    if (file.Read(&stop) && file.Tell() + stop.dwExtraBytes == file.Size())
        return file.Skip(stop.dwExtraBytes);
    stop = RecordStopChunk{};
    if (!file.Seek(end) || !file.TruncateHere() || !file.Write(stop))
        return Fail(failure, "Failed to write stop chunk\n", 0, true);
    return true;
}

}  // namespace

bool SkipRecordSession(CRecordFile& file, DWORD session, bool bMendEnd,
                       RecordWalkFailure* failure) {
    RecordStartChunk start;
    if (!file.Read(&start))
        return Fail(failure, "Failed to read Start chunk %u\n", session, true);
    if (!SkipExtra(file, start.dwExtraBytes, failure))
        return false;
    for (DWORD i = 0; i < start.dwNumChunks; ++i) {
        RecordDataChunk chunk;
        if (!file.Read(&chunk))
            return Fail(failure, "Failed to read Serialize chunk %u\n", i, true);
        if (!SkipExtra(file, chunk.dwExtraBytes, failure) ||
            !SkipExtra(file, chunk.dwSize, failure))
            return false;
    }
    if (bMendEnd)
        return MendSessionEnd(file, failure);
    RecordStopChunk stop;
    if (!file.Read(&stop))
        return Fail(failure, "Failed to read Stop chunk %u\n", session, true);
    return SkipExtra(file, stop.dwExtraBytes, failure);
}
