// A file that a block writes while the patch runs and that stops taking what it is given (a full
// disk, a file grown to the system's size limit, a failing device). The first failure of a run is
// reported once, at error level, naming the block, the file and the system's reason; the block
// writes no more to that file until its next Init, and the run counts as one that lost output (a
// hidden run then ends with the failure status). What the block wrote before stays: it still
// finishes the file's header and index as far as its data goes.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

class CZtrBlock;

namespace ztr {
class CSystemFile;
}

class CZtrWriteFailure {
public:
    // A new run has lost nothing yet.
    void Reset() { m_bFailed.store(false, std::memory_order_relaxed); }
    // Whether this run lost output: the block writes no more.
    bool Failed() const { return m_bFailed.load(std::memory_order_relaxed); }

    // pszBlock: the block as its messages name it ("Sound.Output.WaveFileWriter"); strError: the
    // failure with its file and reason, as ztr::CSystemFile::GetError gives it. Only the first
    // call of a run reports. Always false, for `return m_writeFailure.Fail(...)`.
    bool Fail(CZtrBlock& block, const char* pszBlock, const std::string& strError);

    // Appends nSize bytes to a file written at its end: true when all of them are there. A write
    // that fails is cut back off the file, which so keeps only whole records, and reported as
    // above; after a failure of the run nothing more is written.
    bool Write(CZtrBlock& block, const char* pszBlock, ztr::CSystemFile& file, const void* pData,
               std::size_t nSize);
    // Text with every "\n" as CR LF (ztr::CSystemFile::WriteText), the same way.
    bool WriteText(CZtrBlock& block, const char* pszBlock, ztr::CSystemFile& file,
                   std::string_view text);

private:
    std::atomic<bool> m_bFailed{false};
};
