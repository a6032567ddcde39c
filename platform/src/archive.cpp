// CArchive: buffering over the file, raw bytes, counts and strings.
#include "platform/archive.h"

#include "platform/ansi_code_page.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr size_t kBufferSize = 4096;
// Large raw blocks bypass the buffer; the file interface takes at most a UINT at once.
constexpr size_t kMaxFileChunk = size_t{1} << 30;

// String length prefixes.
constexpr BYTE kByteLengthEscape = 0xFF;
constexpr WORD kWideStringMarker = 0xFFFE;
constexpr WORD kWordLengthEscape = 0xFFFF;
constexpr DWORD kDwordLengthLimit = 0xFFFFFFFF;  // the 64-bit escape of later library versions
// Counts.
constexpr WORD kCountEscape = 0xFFFF;

// A string stored with the UTF-16 marker is converted to the code page the rest of the program
// keeps its strings in, as the Windows program does on loading.
std::string Utf16LeToAnsi(const BYTE* bytes, size_t units) {
    std::u16string text(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return ztr::Utf16ToAnsi(text);
}

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode)
    : m_pFile(pFile), m_bLoading((nMode & load) != 0), m_buffer(kBufferSize) {
    if (m_bLoading) {
        ULONGLONG length = m_pFile->GetLength();
        ULONGLONG position = m_pFile->GetPosition();
        m_nFileLeft = length > position ? length - position : 0;
        m_pReadCur = m_pReadEnd = m_buffer.data();
        // Index 0 is the null reference.
        m_loadArray.push_back({nullptr, nullptr, 0, EntryState::owned});
    } else {
        m_pWriteCur = m_buffer.data();
        m_pWriteEnd = m_buffer.data() + m_buffer.size();
    }
}

CArchive::~CArchive() {
    if (!m_bClosed && !m_bLoading) {
        try {
            Flush();
        } catch (...) {
            // A destructor cannot report it; Close does.
        }
    }
}

void CArchive::Fail(int cause, const std::string& message) const {
    throw CArchiveException(
        cause, message + " (at byte " + std::to_string(GetPosition()) + " of the archive)");
}

void CArchive::RequireLoading() const {
    if (m_bClosed) {
        Fail(CArchiveException::genericException, "the archive is closed");
    }
    if (!m_bLoading) {
        Fail(CArchiveException::writeOnly, "cannot read from an archive that stores");
    }
}

void CArchive::RequireStoring() const {
    if (m_bClosed) {
        Fail(CArchiveException::genericException, "the archive is closed");
    }
    if (m_bLoading) {
        Fail(CArchiveException::readOnly, "cannot write to an archive that loads");
    }
}

ULONGLONG CArchive::GetPosition() const {
    if (m_bLoading) {
        return m_nFileDone - static_cast<ULONGLONG>(m_pReadEnd - m_pReadCur);
    }
    return m_nFileDone + static_cast<ULONGLONG>(m_pWriteCur - m_buffer.data());
}

ULONGLONG CArchive::BytesLeft() const {
    return static_cast<ULONGLONG>(m_pReadEnd - m_pReadCur) + m_nFileLeft;
}

void CArchive::Flush() {
    if (m_bLoading || m_bClosed) {
        return;
    }
    size_t pending = static_cast<size_t>(m_pWriteCur - m_buffer.data());
    if (pending > 0) {
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(pending));
        m_nFileDone += pending;
        m_pWriteCur = m_buffer.data();
    }
}

void CArchive::Close() {
    if (m_bClosed) {
        return;
    }
    struct Finish {
        CArchive& ar;
        ~Finish() { ar.Abort(); }
    } finish{*this};
    Flush();
}

void CArchive::Abort() {
    m_bClosed = true;
    m_pReadCur = m_pReadEnd = m_pWriteCur = m_pWriteEnd = nullptr;
}

void CArchive::Write(const void* pBuf, size_t nCount) {
    RequireStoring();
    const auto* in = static_cast<const BYTE*>(pBuf);
    if (nCount <= static_cast<size_t>(m_pWriteEnd - m_pWriteCur)) {
        if (nCount > 0) {
            std::memcpy(m_pWriteCur, in, nCount);
            m_pWriteCur += nCount;
        }
        return;
    }
    Flush();
    if (nCount < m_buffer.size()) {
        std::memcpy(m_pWriteCur, in, nCount);
        m_pWriteCur += nCount;
        return;
    }
    while (nCount > 0) {
        size_t chunk = std::min(nCount, kMaxFileChunk);
        m_pFile->Write(in, static_cast<UINT>(chunk));
        m_nFileDone += chunk;
        in += chunk;
        nCount -= chunk;
    }
}

void CArchive::FillReadBuffer(size_t nNeeded) {
    size_t have = static_cast<size_t>(m_pReadEnd - m_pReadCur);
    std::memmove(m_buffer.data(), m_pReadCur, have);
    m_pReadCur = m_buffer.data();
    m_pReadEnd = m_buffer.data() + have;
    while (have < nNeeded) {
        UINT got = m_pFile->Read(m_buffer.data() + have, static_cast<UINT>(m_buffer.size() - have));
        if (got == 0) {
            break;
        }
        have += got;
        m_pReadEnd += got;
        m_nFileDone += got;
        m_nFileLeft -= std::min<ULONGLONG>(got, m_nFileLeft);
    }
    if (have < nNeeded) {
        m_nFileLeft = 0;
        Fail(CArchiveException::endOfFile,
             "unexpected end of the archive: " + std::to_string(nNeeded) + " bytes needed, " +
                 std::to_string(have) + " left");
    }
}

void CArchive::Read(void* pBuf, size_t nCount) {
    RequireLoading();
    auto* out = static_cast<BYTE*>(pBuf);
    size_t buffered = static_cast<size_t>(m_pReadEnd - m_pReadCur);
    if (nCount <= buffered) {
        if (nCount > 0) {
            std::memcpy(out, m_pReadCur, nCount);
            m_pReadCur += nCount;
        }
        return;
    }
    if (nCount > BytesLeft()) {
        Fail(CArchiveException::endOfFile,
             "unexpected end of the archive: " + std::to_string(nCount) + " bytes needed, " +
                 std::to_string(BytesLeft()) + " left");
    }
    if (nCount < m_buffer.size()) {
        FillReadBuffer(nCount);
        std::memcpy(out, m_pReadCur, nCount);
        m_pReadCur += nCount;
        return;
    }
    std::memcpy(out, m_pReadCur, buffered);
    m_pReadCur = m_pReadEnd = m_buffer.data();
    out += buffered;
    nCount -= buffered;
    while (nCount > 0) {
        UINT got = m_pFile->Read(out, static_cast<UINT>(std::min(nCount, kMaxFileChunk)));
        if (got == 0) {
            m_nFileLeft = 0;
            Fail(CArchiveException::endOfFile,
                 "unexpected end of the archive: " + std::to_string(nCount) + " more bytes needed");
        }
        m_nFileDone += got;
        m_nFileLeft -= std::min<ULONGLONG>(got, m_nFileLeft);
        out += got;
        nCount -= got;
    }
}

void CArchive::CheckCount(ULONGLONG nCount, ULONGLONG nBytesEach) {
    RequireLoading();
    ULONGLONG left = BytesLeft();
    if (nBytesEach != 0 && nCount > left / nBytesEach) {
        Fail(CArchiveException::endOfFile,
             "a count of " + std::to_string(nCount) + " items of " + std::to_string(nBytesEach) +
                 (nBytesEach == 1 ? " byte" : " bytes") + " or more runs past the end of the " +
                 "archive (" + std::to_string(left) + " bytes left)");
    }
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
    if (dwCount < kCountEscape) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    if (dwCount > std::numeric_limits<DWORD>::max()) {
        Fail(CArchiveException::badLength,
             "a count of " + std::to_string(dwCount) + " items is too large for an archive");
    }
    *this << kCountEscape << static_cast<DWORD>(dwCount);
}

DWORD_PTR CArchive::ReadCount() {
    WORD w;
    *this >> w;
    DWORD_PTR count = w;
    if (w == kCountEscape) {
        DWORD dw;
        *this >> dw;
        count = dw;
    }
    CheckCount(count, 1);
    return count;
}

CArchive& CArchive::operator<<(const std::string& str) {
    size_t n = str.size();
    if (n < kByteLengthEscape) {
        *this << static_cast<BYTE>(n);
    } else if (n < kWideStringMarker) {
        *this << kByteLengthEscape << static_cast<WORD>(n);
    } else if (n < kDwordLengthLimit) {
        *this << kByteLengthEscape << kWordLengthEscape << static_cast<DWORD>(n);
    } else {
        Fail(CArchiveException::badLength,
             "a string of " + std::to_string(n) + " bytes is too long for an archive");
    }
    Write(str.data(), n);
    return *this;
}

ULONGLONG CArchive::ReadStringLength(bool* pWide) {
    BYTE b;
    *this >> b;
    if (b < kByteLengthEscape) {
        return b;
    }
    WORD w;
    *this >> w;
    if (w == kWideStringMarker) {
        if (*pWide) {
            Fail(CArchiveException::badLength, "a string length carries two UTF-16 markers");
        }
        *pWide = true;
        return ReadStringLength(pWide);
    }
    if (w < kWordLengthEscape) {
        return w;
    }
    DWORD dw;
    *this >> dw;
    return dw;
}

CArchive& CArchive::operator>>(std::string& str) {
    bool wide = false;
    ULONGLONG n = ReadStringLength(&wide);
    if (!wide) {
        CheckCount(n, 1);
        std::string loaded(static_cast<size_t>(n), '\0');
        Read(loaded.data(), loaded.size());
        str = std::move(loaded);
    } else {
        CheckCount(n, 2);
        std::vector<BYTE> units(static_cast<size_t>(n) * 2);
        Read(units.data(), units.size());
        str = Utf16LeToAnsi(units.data(), static_cast<size_t>(n));
    }
    return *this;
}
