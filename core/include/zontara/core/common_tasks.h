// A common task: a named shortcut attached to a datatype that inserts a block of a given class, or
// a given macro, for data of that type. Registered defaults come with the datatype libraries; the
// user's edited list replaces them (see CLibraryTree's common-task operations).
#pragma once

#include <string>

#include "platform/guid.h"
#include "platform/types.h"

class CDatatypeType;

class CCommonTask {
public:
    // A macro task.
    CCommonTask(CDatatypeType* pOwner, std::string strShortName, std::string strLongName,
                std::string strMacroPath);
    // A block task.
    CCommonTask(CDatatypeType* pOwner, std::string strShortName, std::string strLongName,
                REFCLSID clsidBlock);
    CCommonTask(const CCommonTask&) = default;
    CCommonTask& operator=(const CCommonTask&) = default;

    CDatatypeType* GetOwner() const { return m_pOwner; }
    void SetOwner(CDatatypeType* pOwner) { m_pOwner = pOwner; }
    const std::string& GetShortName() const { return m_strShortName; }
    const std::string& GetLongName() const { return m_strLongName; }
    // Empty for a block task.
    const std::string& GetMacroPath() const { return m_strMacroPath; }
    // CLSID_NULL for a macro task.
    const CLSID& GetBlockCLSID() const { return m_clsidBlock; }
    BOOL IsBlockTask() const { return m_bIsBlock != 0; }

private:
    CDatatypeType* m_pOwner;
    std::string m_strShortName;
    std::string m_strLongName;
    std::string m_strMacroPath;
    CLSID m_clsidBlock;
    BYTE m_bIsBlock;
};
