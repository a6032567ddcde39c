#include "platform/system_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ztr {

namespace {

int OpenFlags(unsigned nMode) {
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if ((nMode & kOpenReadWrite) == kOpenReadWrite) {
        flags |= O_RDWR;
    } else if ((nMode & kOpenWrite) != 0) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    if ((nMode & kOpenCreate) != 0) {
        flags |= O_CREAT;
    }
    if ((nMode & kOpenTruncate) != 0) {
        flags |= O_TRUNC;
    }
    if ((nMode & kOpenAppend) != 0) {
        flags |= O_APPEND;
    }
    if ((nMode & kOpenExclusive) != 0) {
        flags |= O_EXCL;
    }
    return flags;
}

// What stands at a path when it is not a regular file, or nullptr for a regular file.
const char* KindOtherThanFile(mode_t mode) {
    if (S_ISREG(mode)) {
        return nullptr;
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

}  // namespace

bool CSystemFile::Fail(const char* pszWhat, int nError, const std::string& strReason) const {
    m_nError = nError;
    m_strReason = strReason;
    m_strError = std::string(pszWhat) + " \"" + m_strPath + "\": " + strReason;
    return false;
}

bool CSystemFile::FailWithErrno(const char* pszWhat) const {
    const int nError = errno;
    return Fail(pszWhat, nError, std::strerror(nError));
}

bool CSystemFile::Open(const std::string& strPath, unsigned nMode, const char* pszExpected) {
    Close();
    m_strPath = strPath;
    m_bWrongKind = false;
    int fd;
    do {
        fd = ::open(strPath.c_str(), OpenFlags(nMode), 0666);
    } while (fd < 0 && errno == EINTR);
    const bool bAnyKind = (nMode & kOpenAnyKind) != 0;
    if (fd < 0) {
        // A pipe opened for writing without waiting fails when nobody reads it.
        struct stat st {};
        if (errno == ENXIO && ::stat(strPath.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
            m_bWrongKind = !bAnyKind;
            return Fail("cannot open", bAnyKind ? ENXIO : EINVAL,
                        bAnyKind ? "it is a pipe that nobody reads"
                                 : std::string("it is a pipe, not a ") + pszExpected);
        }
        return FailWithErrno("cannot open");
    }
    m_fd.Reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        FailWithErrno("cannot open");
        m_fd.Reset();
        return false;
    }
    // A folder is no file for anyone; the other kinds only where the caller takes them.
    const char* pszKind = KindOtherThanFile(st.st_mode);
    if (pszKind != nullptr && (!bAnyKind || S_ISDIR(st.st_mode))) {
        m_bWrongKind = true;
        Fail("cannot open", S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
             std::string("it is ") + pszKind + ", not a " + pszExpected);
        m_fd.Reset();
        return false;
    }
    // The open only was not to wait; reads and writes wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        FailWithErrno("cannot open");
        m_fd.Reset();
        return false;
    }
    m_nError = 0;
    m_strError.clear();
    m_strReason.clear();
    return true;
}

bool CSystemFile::Close() {
    const int fd = m_fd.Release();
    // Linux frees the descriptor even when a signal interrupts close.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
        return FailWithErrno("cannot close");
    }
    return true;
}

bool CSystemFile::Read(void* pBuffer, size_t nSize, size_t* pnRead) {
    auto* pOut = static_cast<unsigned char*>(pBuffer);
    size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = ReadRetrying(m_fd.Get(), pOut + nDone, nSize - nDone);
        if (n < 0) {
            *pnRead = nDone;
            return FailWithErrno("cannot read");
        }
        if (n == 0) {
            break;
        }
        nDone += static_cast<size_t>(n);
    }
    *pnRead = nDone;
    return true;
}

bool CSystemFile::ReadExactly(void* pBuffer, size_t nSize) {
    size_t nRead = 0;
    if (!Read(pBuffer, nSize, &nRead)) {
        return false;
    }
    return nRead == nSize || Fail("cannot read", EIO, "the file ends too soon");
}

bool CSystemFile::ReadToEnd(std::vector<unsigned char>* pBytes) {
    const long long nSize = GetSize();
    const long long nPosition = GetPosition();
    if (nSize < 0 || nPosition < 0) {
        return false;
    }
    pBytes->resize(static_cast<size_t>(nSize > nPosition ? nSize - nPosition : 0));
    size_t nDone = 0;
    for (;;) {
        if (nDone == pBytes->size()) {
            pBytes->resize(pBytes->size() + 4096);  // the file grew while it was read
        }
        size_t nRead = 0;
        if (!Read(pBytes->data() + nDone, pBytes->size() - nDone, &nRead)) {
            return false;
        }
        nDone += nRead;
        if (nDone < pBytes->size()) {
            break;
        }
    }
    pBytes->resize(nDone);
    return true;
}

bool CSystemFile::Write(const void* pData, size_t nSize) {
    return WriteAll(m_fd.Get(), pData, nSize) || FailWithErrno("cannot write");
}

void AppendWithCrLf(std::string& out, std::string_view text) {
    size_t start = 0;
    for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
        out.append(text.data() + start, lf - start);
        out.append("\r\n", 2);
        start = lf + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

bool CSystemFile::WriteText(std::string_view text) {
    std::string bytes;
    AppendWithCrLf(bytes, text);
    return Write(bytes.data(), bytes.size());
}

bool CSystemFile::WriteAt(long long nOffset, const void* pData, size_t nSize) {
    const auto* pIn = static_cast<const unsigned char*>(pData);
    size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = ::pwrite(m_fd.Get(), pIn + nDone, nSize - nDone,
                                   static_cast<off_t>(nOffset + static_cast<long long>(nDone)));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailWithErrno("cannot write");
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

bool CSystemFile::TestWrite() {
    ssize_t n;
    do {
        n = ::write(m_fd.Get(), "", 0);
    } while (n < 0 && errno == EINTR);
    return n >= 0 || FailWithErrno("cannot write");
}

long long CSystemFile::Seek(long long nOffset, int nFrom) {
    const off_t position = ::lseek(m_fd.Get(), static_cast<off_t>(nOffset), nFrom);
    if (position < 0) {
        FailWithErrno(nFrom == SEEK_CUR && nOffset == 0 ? "cannot tell the position in"
                                                        : "cannot seek in");
        return -1;
    }
    return static_cast<long long>(position);
}

long long CSystemFile::GetSize() const {
    struct stat st {};
    if (::fstat(m_fd.Get(), &st) != 0) {
        FailWithErrno("cannot tell the size of");
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

bool CSystemFile::Sync() {
    return ::fsync(m_fd.Get()) == 0 || FailWithErrno("cannot write");
}

bool CSystemFile::Truncate(long long nSize) {
    return ::ftruncate(m_fd.Get(), static_cast<off_t>(nSize)) == 0 || FailWithErrno("cannot cut");
}

bool CSystemFile::TryLock() {
    int result;
    do {
        result = ::flock(m_fd.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return true;
    }
    if (errno == EWOULDBLOCK) {
        return Fail("cannot lock", EWOULDBLOCK, "another program or block holds it");
    }
    return FailWithErrno("cannot lock");
}

void CSystemFile::AdviseSequential() {
    ::posix_fadvise(m_fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileStream CSystemFile::ToStream(const char* pszMode) {
    std::FILE* pStream = ::fdopen(m_fd.Get(), pszMode);
    if (pStream == nullptr) {
        FailWithErrno("cannot open");
        return nullptr;
    }
    m_fd.Release();
    return FileStream(pStream);
}

}  // namespace ztr
