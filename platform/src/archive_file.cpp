// CFile over a POSIX file descriptor, CMemFile over a byte vector.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/archive_file.h"

namespace {

std::string DescribeOsError(const char* what, const std::string& path, int error) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

CFile::~CFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CFile::Open(const std::string& path, UINT nOpenFlags, CFileException* pError) {
    Close();
    int flags = O_CLOEXEC;
    if (nOpenFlags & modeReadWrite) {
        flags |= O_RDWR;
    } else if (nOpenFlags & modeWrite) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT | O_TRUNC;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (pError != nullptr) {
            int error = errno;
            *pError = CFileException(error, path, DescribeOsError("cannot open", path, error));
        }
        return false;
    }
    m_fd = fd;
    m_strFileName = path;
    return true;
}

void CFile::ThrowOsError(const char* what) const {
    int error = errno;
    throw CFileException(error, m_strFileName, DescribeOsError(what, m_strFileName, error));
}

UINT CFile::Read(void* pBuf, UINT nCount) {
    auto* out = static_cast<BYTE*>(pBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::read(m_fd, out + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowOsError("cannot read");
        }
        if (n == 0) {
            break;
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* pBuf, UINT nCount) {
    const auto* in = static_cast<const BYTE*>(pBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_fd, in + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowOsError("cannot write");
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    int whence = nFrom == end ? SEEK_END : nFrom == current ? SEEK_CUR : SEEK_SET;
    off_t pos = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
    if (pos < 0) {
        ThrowOsError("cannot seek in");
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) {
        ThrowOsError("cannot tell the position in");
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        ThrowOsError("cannot tell the size of");
    }
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Close() {
    if (m_fd >= 0) {
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            ThrowOsError("cannot close");
        }
    }
}

UINT CMemFile::Read(void* pBuf, UINT nCount) {
    size_t n =
        m_position < m_data.size() ? std::min<size_t>(nCount, m_data.size() - m_position) : 0;
    if (n > 0) {
        std::memcpy(pBuf, m_data.data() + m_position, n);
        m_position += n;
    }
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* pBuf, UINT nCount) {
    if (nCount == 0) {
        return;
    }
    if (m_position + nCount > m_data.size()) {
        m_data.resize(m_position + nCount);
    }
    std::memcpy(m_data.data() + m_position, pBuf, nCount);
    m_position += nCount;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == end       ? static_cast<LONGLONG>(m_data.size())
                    : nFrom == current ? static_cast<LONGLONG>(m_position)
                                       : 0;
    LONGLONG pos = base + lOff;
    if (pos < 0) {
        throw CFileException(EINVAL, "", "cannot seek before the start of a memory file");
    }
    m_position = static_cast<size_t>(pos);
    return static_cast<ULONGLONG>(pos);
}
