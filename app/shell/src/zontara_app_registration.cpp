// What start-up registers: the automation server's keys (the RegServer and UnregServer switches)
// and the patch document's file type, all below HKEY_CLASSES_ROOT.
#include <string>

#include "platform/guid.h"
#include "platform/registry.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/core/manager_remote_control.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kServerName = "Zontara System";
constexpr const char* kProgId = "Zontara.RemoteSystem.1";
constexpr const char* kVersionIndependentProgId = "Zontara.RemoteSystem";

constexpr const char* kFileExtensionKey = ".ztr";
constexpr const char* kDocumentTypeKey = "Zontara.Document";
constexpr const char* kDocumentTypeName = "Zontara Document";

bool SetDefault(const std::string& strKey, const std::string& strValue) {
    return RegSetValue(HKEY_CLASSES_ROOT, strKey.c_str(), REG_SZ, strValue.c_str(),
                       static_cast<DWORD>(strValue.size() + 1)) == ERROR_SUCCESS;
}

std::string ClassKey() {
    char clsid[64] = {};
    StringFromGUID2(CLSID_ZontaraRemoteSystem, clsid, static_cast<int>(sizeof clsid));
    return std::string("CLSID\\") + clsid;
}

std::string Quoted(const std::string& strText) {
    return "\"" + strText + "\"";
}

}  // namespace

bool CZontaraApp::RegisterServer() {
    const std::string strClassKey = ClassKey();
    const std::string strClsid = strClassKey.substr(6);
    bool bOk = SetDefault(strClassKey, kServerName);
    bOk = SetDefault(strClassKey + "\\LocalServer32", m_strProgramPath) && bOk;
    bOk = SetDefault(strClassKey + "\\ProgID", kProgId) && bOk;
    bOk = SetDefault(strClassKey + "\\VersionIndependentProgID", kVersionIndependentProgId) && bOk;
    bOk = SetDefault(kVersionIndependentProgId, kServerName) && bOk;
    bOk = SetDefault(std::string(kVersionIndependentProgId) + "\\CLSID", strClsid) && bOk;
    bOk = SetDefault(std::string(kVersionIndependentProgId) + "\\CurVer", kProgId) && bOk;
    bOk = SetDefault(kProgId, kServerName) && bOk;
    bOk = SetDefault(std::string(kProgId) + "\\CLSID", strClsid) && bOk;
    return bOk;
}

bool CZontaraApp::UnregisterServer() {
    RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey().c_str());
    RegDeleteTree(HKEY_CLASSES_ROOT, kVersionIndependentProgId);
    RegDeleteTree(HKEY_CLASSES_ROOT, kProgId);
    return true;
}

void CZontaraApp::RegisterShellFileTypes() {
    const std::string strDocumentKey = kDocumentTypeKey;
    CAppSettings::WriteClassesRootText(kFileExtensionKey, kDocumentTypeKey);
    CAppSettings::WriteClassesRootText(strDocumentKey, kDocumentTypeName);
    CAppSettings::WriteClassesRootText(strDocumentKey + "\\DefaultIcon", m_strProgramPath + ",0");
    CAppSettings::WriteClassesRootText(strDocumentKey + "\\shell\\open\\command",
                                       Quoted(m_strProgramPath) + " \"%1\"");
    CAppSettings::WriteClassesRootText(strDocumentKey + "\\shell\\print\\command",
                                       Quoted(m_strProgramPath) + " /p \"%1\"");
    CAppSettings::WriteClassesRootText(
        strDocumentKey + "\\shell\\printto\\command",
        Quoted(m_strProgramPath) + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
}

void CZontaraApp::UnregisterShellFileTypes() {
    RegDeleteTree(HKEY_CLASSES_ROOT, kFileExtensionKey);
    RegDeleteTree(HKEY_CLASSES_ROOT, kDocumentTypeKey);
}
