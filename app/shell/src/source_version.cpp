#include "zontara/app/shell/source_version.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr std::size_t kMaxLine = 1024;

// An array of separately allocated lines and its count, grown one entry at a time; the array is
// freed once the last line goes.
struct CSourceVersionList {
    std::unique_ptr<std::unique_ptr<char[]>[]> lines;
    std::size_t nCount = 0;
};

// Built on first use, so that records of files initialised before this one find it.
CSourceVersionList& List() {
    static CSourceVersionList list;
    return list;
}

std::string AfterLast(const std::string& strText, char c) {
    const std::size_t nAt = strText.rfind(c);
    return nAt == std::string::npos ? strText : strText.substr(nAt + 1);
}

}  // namespace

namespace ztr {

std::string SourceBaseName(const char* pszPath) {
    std::string strName = pszPath != nullptr ? pszPath : "";
    for (char c : {':', '/', '\\'}) {
        strName = AfterLast(strName, c);
    }
    return strName;
}

std::size_t RegisterSourceVersion(const char* pszPath, const char* pszTimestamp,
                                  const char* pszDate, const char* pszTime) {
    CSourceVersionList& list = List();
    char line[kMaxLine];
    std::snprintf(line, sizeof line, "%s\t%s\t%s %s", SourceBaseName(pszPath).c_str(), pszTimestamp,
                  pszDate, pszTime);
    const std::size_t nIndex = list.nCount;
    auto grown = std::make_unique<std::unique_ptr<char[]>[]>(list.nCount + 1);
    for (std::size_t i = 0; i < list.nCount; ++i) {
        grown[i] = std::move(list.lines[i]);
    }
    grown[nIndex] = std::make_unique<char[]>(std::strlen(line) + 1);
    std::memcpy(grown[nIndex].get(), line, std::strlen(line) + 1);
    list.lines = std::move(grown);
    ++list.nCount;
    return nIndex;
}

void UnregisterSourceVersion(std::size_t nIndex) {
    CSourceVersionList& list = List();
    if (nIndex >= list.nCount) {
        return;
    }
    // Records go in the reverse order of their making, so the freed line is the last one.
    list.lines[nIndex].reset();
    if (--list.nCount == 0) {
        list.lines.reset();
    }
}

std::size_t GetSourceVersionCount() {
    return List().nCount;
}

std::string GetSourceVersionLine(std::size_t nIndex) {
    const CSourceVersionList& list = List();
    if (nIndex >= list.nCount || list.lines[nIndex] == nullptr) {
        return {};
    }
    return list.lines[nIndex].get();
}

bool SourceVersionListHasStorage() {
    return List().lines != nullptr;
}

}  // namespace ztr

CSourceVersionRecord::CSourceVersionRecord(const char* pszPath, const char* pszTimestamp,
                                           const char* pszDate, const char* pszTime)
    : m_nIndex(ztr::RegisterSourceVersion(pszPath, pszTimestamp, pszDate, pszTime)) {}

CSourceVersionRecord::~CSourceVersionRecord() {
    ztr::UnregisterSourceVersion(m_nIndex);
}
