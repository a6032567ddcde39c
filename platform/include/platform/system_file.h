// A file of the file system, owned by one object: open, read, write, seek, size and an advisory
// lock, each answering false (or -1) on failure with a message fit to show the user, in the form
// `cannot open "/path": No such file or directory`.
//
// Every file opens close-on-exec and without waiting: a pipe with no other end, or a device that
// would block, never holds up the caller. Where a regular file is expected (the default), what else
// stands at the path (a folder, a pipe, a socket, a device) is refused at once by its kind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.h"

namespace ztr {

// How Open takes the file: one of read, write or read-write, with what applies of the rest.
enum FileOpenMode : unsigned {
    kOpenRead = 0x01,
    kOpenWrite = 0x02,
    kOpenReadWrite = kOpenRead | kOpenWrite,
    kOpenCreate = 0x04,    // created when missing
    kOpenTruncate = 0x08,  // emptied when present
    kOpenAppend = 0x10,    // every write goes to the end
    // A device or pipe may stand at the path (a log written to /dev/null or a terminal); a pipe
    // with nobody at its other end is still refused rather than waited for, and a folder always.
    kOpenAnyKind = 0x20,
    kOpenExclusive = 0x40,  // with kOpenCreate: refused (EEXIST) when the file is already there
    // The usual writer's and appender's modes.
    kOpenReplace = kOpenWrite | kOpenCreate | kOpenTruncate,
    kOpenAppendCreate = kOpenWrite | kOpenCreate | kOpenAppend,
};

// A C stream over a file, closed with its owner: for text read with the C library's formatted
// input, which keeps the files' exact reading rules.
struct CloseFileStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using FileStream = std::unique_ptr<std::FILE, CloseFileStream>;

// Appends text to out with every "\n" as CR LF.
void AppendWithCrLf(std::string& out, std::string_view text);

class CSystemFile {
public:
    CSystemFile() = default;
    CSystemFile(CSystemFile&&) noexcept = default;
    CSystemFile& operator=(CSystemFile&&) noexcept = default;
    CSystemFile(const CSystemFile&) = delete;
    CSystemFile& operator=(const CSystemFile&) = delete;
    ~CSystemFile() = default;

    // nMode: FileOpenMode bits. pszExpected names what the caller wants at the path in the
    // refusal of another kind ("it is a pipe, not a patch file"). An open file is closed first.
    bool Open(const std::string& strPath, unsigned nMode, const char* pszExpected = "regular file");
    bool IsOpen() const { return m_fd.Valid(); }
    // False when the system reports a late write failure (a full disk on a network file system),
    // which a caller that wrote must see. Closing a closed file succeeds.
    bool Close();

    // Up to nSize bytes at the position, fewer only at the end of the file; *pnRead says how many.
    bool Read(void* pBuffer, size_t nSize, size_t* pnRead);
    // Exactly nSize bytes; false when the file ends first.
    bool ReadExactly(void* pBuffer, size_t nSize);
    // From the position to the end of the file (it may grow while it is read), replacing *pBytes.
    bool ReadToEnd(std::vector<unsigned char>* pBytes);
    // All of nSize bytes, after short writes and signals.
    bool Write(const void* pData, size_t nSize);
    // Text with every "\n" as CR LF, the line end of the text files the program writes.
    bool WriteText(std::string_view text);
    // nSize bytes at an offset, leaving the position where it was.
    bool WriteAt(long long nOffset, const void* pData, size_t nSize);
    // Whether the file takes writes, asked by writing nothing: a device that refuses every write
    // (/dev/full) says so at once, before anything is written to it; a regular file on a full
    // disk only shows it at a real write.
    bool TestWrite();

    // The new position, or -1. nFrom: SEEK_SET, SEEK_CUR or SEEK_END.
    long long Seek(long long nOffset, int nFrom = SEEK_SET);
    long long GetPosition() { return Seek(0, SEEK_CUR); }
    // The size in bytes, or -1.
    long long GetSize() const;
    // Waits until what was written is on the disk.
    bool Sync();
    // Cuts (or extends with zeros) the file to nSize bytes.
    bool Truncate(long long nSize);
    // An exclusive advisory lock (flock) held until the file closes; refused, not waited for,
    // while another open file holds one.
    bool TryLock();
    // Tells the system the file is read or written from start to end.
    void AdviseSequential();

    // The file handed to a C stream (opened with the stream mode pszMode, e.g. "r"): this object
    // is closed afterwards. Null on failure.
    FileStream ToStream(const char* pszMode);

    const std::string& GetPath() const { return m_strPath; }
    int GetDescriptor() const { return m_fd.Get(); }
    // The last failure: its full message, its reason alone ("No such file or directory", "it is a
    // folder, not a regular file"), and its errno (EISDIR for a folder refused by its kind,
    // EINVAL for another kind, EIO for a file that ends before a read is whole).
    const std::string& GetError() const { return m_strError; }
    const std::string& GetReason() const { return m_strReason; }
    int GetErrorCode() const { return m_nError; }
    // Whether the last Open found something other than the kind of file it was asked for.
    bool IsWrongKind() const { return m_bWrongKind; }

private:
    // A failure changes nothing of the file, so the const queries record theirs too.
    bool Fail(const char* pszWhat, int nError, const std::string& strReason) const;
    bool FailWithErrno(const char* pszWhat) const;

    CFileDescriptor m_fd;
    std::string m_strPath;
    mutable std::string m_strError;
    mutable std::string m_strReason;
    mutable int m_nError = 0;
    bool m_bWrongKind = false;
};

}  // namespace ztr
