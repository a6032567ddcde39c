// What the catalog knows of one registered component class, block or datatype: its class id and
// the texts of its registration.
#pragma once

#include <string>

#include "platform/guid.h"
#include "platform/object.h"

class CLibraryTree;

class CCOMTypeInfo : public CObject {
    DECLARE_DYNAMIC(CCOMTypeInfo)

public:
    CCOMTypeInfo(REFCLSID clsid, std::string strName, CLibraryTree* pLibraryTree);
    ~CCOMTypeInfo() override = default;

    const CLSID& GetCLSID() const { return m_clsid; }
    // A block type: the third part of its ProgID. A datatype: its libraries text, a dot and the
    // third part of its ProgID.
    const std::string& GetName() const { return m_strName; }
    // The first part of the ProgID.
    const std::string& GetVendor() const { return m_strVendor; }
    // The class key's Version text.
    const std::string& GetVersion() const { return m_strVersion; }
    // The class key's InprocServer32 text.
    const std::string& GetModulePath() const { return m_strModulePath; }
    // The catalog the type belongs to (not owned).
    CLibraryTree* GetLibraryTree() const { return m_pLibraryTree; }

    void SetVendor(std::string strVendor) { m_strVendor = std::move(strVendor); }
    void SetVersion(std::string strVersion) { m_strVersion = std::move(strVersion); }
    void SetModulePath(std::string strPath) { m_strModulePath = std::move(strPath); }

protected:
    CCOMTypeInfo(const CCOMTypeInfo&) = default;
    CCOMTypeInfo& operator=(const CCOMTypeInfo&) = default;

    CLSID m_clsid;
    std::string m_strName;
    std::string m_strVendor;
    std::string m_strVersion;
    std::string m_strModulePath;
    CLibraryTree* m_pLibraryTree;
};
