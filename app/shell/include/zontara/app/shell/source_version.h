// The list of the program's source files with the build of each: every source file that carries
// ZTR_SOURCE_VERSION() adds one line, when the program loads, of the form "name\ttime stamp\tdate
// time" (its base name, its modification time stamp and when it was compiled). The About box
// shows the lines, so that a user can report exactly which build of each file a program holds.
//
// Lines are added during static initialisation and removed at exit, on the thread that loads the
// program: the list has no lock.
#pragma once

#include <cstddef>
#include <string>

// One source file's entry: made by the file's static initialisation, gone at exit.
class CSourceVersionRecord {
public:
    CSourceVersionRecord(const char* pszPath, const char* pszTimestamp, const char* pszDate,
                         const char* pszTime);
    ~CSourceVersionRecord();
    CSourceVersionRecord(const CSourceVersionRecord&) = delete;
    CSourceVersionRecord& operator=(const CSourceVersionRecord&) = delete;

    std::size_t GetIndex() const { return m_nIndex; }

private:
    std::size_t m_nIndex;
};

namespace ztr {

// Appends a line for the file and returns its index.
std::size_t RegisterSourceVersion(const char* pszPath, const char* pszTimestamp,
                                  const char* pszDate, const char* pszTime);
// Frees the line of that index; the list shrinks by one and holds no storage once empty.
void UnregisterSourceVersion(std::size_t nIndex);
// The number of lines and each line, in registration order ("" for a line already freed).
std::size_t GetSourceVersionCount();
std::string GetSourceVersionLine(std::size_t nIndex);
// Whether the list holds storage.
bool SourceVersionListHasStorage();
// The part of a path after its last ':', then '/', then '\\'.
std::string SourceBaseName(const char* pszPath);

}  // namespace ztr

// The build of this source file, in the list. The compiler's date and time macros make the line.
#define ZTR_SOURCE_VERSION()                                                                 \
    namespace {                                                                              \
    const CSourceVersionRecord g_sourceVersion(__FILE__, __TIMESTAMP__, __DATE__, __TIME__); \
    }
