// CFile over the platform's file helper, CMemFile over a byte vector.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/archive_file.h"

CFile::~CFile() = default;

// Any kind of file: an archive may be stored to a device, as the full-device test does. A pipe
// with nobody at its other end is still refused rather than waited for.
bool CFile::Open(const std::string& path, UINT nOpenFlags, CFileException* pError) {
    Close();
    unsigned mode = ztr::kOpenAnyKind;
    if (nOpenFlags & modeReadWrite) {
        mode |= ztr::kOpenReadWrite;
    } else if (nOpenFlags & modeWrite) {
        mode |= ztr::kOpenWrite;
    } else {
        mode |= ztr::kOpenRead;
    }
    if (nOpenFlags & modeCreate) {
        mode |= ztr::kOpenCreate | ztr::kOpenTruncate;
    }
    if (!m_file.Open(path, mode)) {
        if (pError != nullptr) {
            *pError = CFileException(m_file.GetErrorCode(), path, m_file.GetError());
        }
        return false;
    }
    m_strFileName = path;
    return true;
}

void CFile::Attach(ztr::CSystemFile file, const std::string& path) {
    Close();
    m_file = std::move(file);
    m_strFileName = path;
}

void CFile::ThrowFileError() const {
    throw CFileException(m_file.GetErrorCode(), m_strFileName, m_file.GetError());
}

UINT CFile::Read(void* pBuf, UINT nCount) {
    size_t nRead = 0;
    if (!m_file.Read(pBuf, nCount, &nRead)) {
        ThrowFileError();
    }
    return static_cast<UINT>(nRead);
}

void CFile::Write(const void* pBuf, UINT nCount) {
    if (!m_file.Write(pBuf, nCount)) {
        ThrowFileError();
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    const int whence = nFrom == end ? SEEK_END : nFrom == current ? SEEK_CUR : SEEK_SET;
    const long long pos = m_file.Seek(lOff, whence);
    if (pos < 0) {
        ThrowFileError();
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    const long long pos = m_file.GetPosition();
    if (pos < 0) {
        ThrowFileError();
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    const long long size = m_file.GetSize();
    if (size < 0) {
        ThrowFileError();
    }
    return static_cast<ULONGLONG>(size);
}

void CFile::Close() {
    if (!m_file.Close()) {
        ThrowFileError();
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
