// Byte streams under an archive: CFile over a file of the file system, CMemFile over memory.
// Reading returns what is there (0 at the end); writing writes everything or throws
// CFileException. An archive buffers, so these are called with large blocks.
#pragma once

#include <string>
#include <vector>

#include "platform/archive_error.h"
#include "platform/system_file.h"
#include "platform/types.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,  // create, or empty an existing file
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False when the file cannot be opened; *pError (when given) then says why.
    bool Open(const std::string& path, UINT nOpenFlags, CFileException* pError = nullptr);
    // Takes over a file its caller opened, with the checks of kind that caller chose.
    void Attach(ztr::CSystemFile file, const std::string& path);

    virtual UINT Read(void* pBuf, UINT nCount);
    virtual void Write(const void* pBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Close();

    void SeekToBegin() { Seek(0, begin); }
    const std::string& GetFilePath() const { return m_strFileName; }

private:
    [[noreturn]] void ThrowFileError() const;

    // Mutable because asking for the position or the length records a failure in it.
    mutable ztr::CSystemFile m_file;
    std::string m_strFileName;
};

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<BYTE> bytes) : m_data(std::move(bytes)) {}
    CMemFile(const BYTE* pBytes, size_t nCount) : m_data(pBytes, pBytes + nCount) {}

    UINT Read(void* pBuf, UINT nCount) override;
    void Write(const void* pBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void Close() override {}

    const std::vector<BYTE>& GetData() const { return m_data; }

private:
    std::vector<BYTE> m_data;
    size_t m_position = 0;
};
