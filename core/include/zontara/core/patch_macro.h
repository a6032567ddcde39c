// A macro: a saved patch file that the user inserts as a ready-made group of blocks. Found in the
// macro folders; its place in the tree is the dotted title of its file.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "zontara/core/personal_info.h"

class CLibrary;
class CLibraryTree;

class CPatchMacro : public CObject, public CPersonalInfo {
    DECLARE_DYNAMIC(CPatchMacro)

public:
    // The macro of that patch file; its name starts as the last dot-separated part of the file's
    // title.
    CPatchMacro(std::string strFilePath, CLibraryTree* pLibraryTree);
    ~CPatchMacro() override = default;
    CPatchMacro(const CPatchMacro&) = delete;
    CPatchMacro& operator=(const CPatchMacro&) = delete;

    const std::string& GetName() const { return m_strName; }
    void SetName(std::string strName) { m_strName = std::move(strName); }
    // The patch file's full path, which the editor opens to insert the macro.
    const std::string& GetPath() const { return m_strFilePath; }
    // The path of its first containing library, a dot and its name; the bare name when it is in no
    // library.
    std::string GetTreePath() const;
    // The file name without folder and extension.
    std::string GetFileTitle() const;
    CLibraryTree* GetLibraryTree() const { return m_pLibraryTree; }

    // The libraries that list it; the first is its home for path purposes.
    std::vector<CLibrary*>& GetLibraries() { return m_libraries; }
    const std::vector<CLibrary*>& GetLibraries() const { return m_libraries; }

    // The title of a patch file path: without folder and without the last extension.
    static std::string FileTitleOf(const std::string& strFilePath);

private:
    std::vector<CLibrary*> m_libraries;
    CLibraryTree* m_pLibraryTree;
    std::string m_strName;
    std::string m_strFilePath;
};
