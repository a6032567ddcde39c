#include "server_test_support.h"

#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/com.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"

namespace servertest {

ComScope::ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}

ComScope::~ComScope() {
    if (SUCCEEDED(result_))
        CoUninitialize();
}

bool ClearClassesRoot() {
    const char* folder = std::getenv("ZONTARA_REGISTRY");
    if (folder == nullptr || folder[0] == '\0')
        return false;
    char name[256 + 1];
    while (RegEnumKey(HKEY_CLASSES_ROOT, 0, name, sizeof name) == ERROR_SUCCESS) {
        if (RegDeleteTree(HKEY_CLASSES_ROOT, name) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

namespace {

std::string ValueLine(const std::string& path, const std::string& name, DWORD type,
                      const std::vector<BYTE>& data) {
    const std::string shown = name.empty() ? "@" : name;
    std::string line = "[" + path + "] " + shown + " = ";
    if (type == REG_SZ) {
        const std::string text(reinterpret_cast<const char*>(data.data()),
                               strnlen(reinterpret_cast<const char*>(data.data()), data.size()));
        if (data.size() != text.size() + 1)
            line += "REG_SZ(size " + std::to_string(data.size()) + ") ";
        else
            line += "REG_SZ ";
        return line + "\"" + text + "\"";
    }
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        char text[32];
        std::snprintf(text, sizeof text, "REG_DWORD 0x%08X", value);
        return line + text;
    }
    return line + "type " + std::to_string(type) + " size " + std::to_string(data.size());
}

void ListKey(HKEY key, const std::string& path, Listing& lines) {
    if (!path.empty())
        lines.insert("[" + path + "]");
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        std::vector<BYTE> data(65536);
        DWORD dataSize = static_cast<DWORD>(data.size());
        if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS) {
            break;
        }
        data.resize(dataSize);
        lines.insert(ValueLine(path, name, type, data));
    }
    for (DWORD i = 0;; ++i) {
        char name[256 + 1];
        if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS)
            break;
        HKEY subkey = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) {
            lines.insert("[" + path + "\\" + name + "] <cannot open>");
            continue;
        }
        ListKey(subkey, path.empty() ? name : path + "\\" + name, lines);
        RegCloseKey(subkey);
    }
}

}  // namespace

Listing ListClassesRoot() {
    Listing lines;
    ListKey(HKEY_CLASSES_ROOT, "", lines);
    return lines;
}

void Expected::Key(const std::string& path) {
    for (std::size_t end = path.find('\\'); end != std::string::npos;
         end = path.find('\\', end + 1)) {
        lines_.insert(KeyLine(path.substr(0, end)));
    }
    lines_.insert("[" + path + "]");
}

void Expected::Text(const std::string& path, const std::string& name, const std::string& text) {
    Key(path);
    lines_.insert("[" + path + "] " + (name.empty() ? "@" : name) + " = REG_SZ \"" + text + "\"");
}

void Expected::Dword(const std::string& path, const std::string& name, DWORD value) {
    Key(path);
    char text[32];
    std::snprintf(text, sizeof text, "REG_DWORD 0x%08X", value);
    lines_.insert("[" + path + "] " + (name.empty() ? "@" : name) + " = " + text);
}

std::string Component::RegistryName() const {
    return (isDatatype ? "ZontaraDatatype " : "ZontaraBlock ") + name;
}

std::string Component::ProgID() const {
    return company + "." + libName + "." + name + ".1";
}

// These are appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a
// temporary string for an overlapping copy (a false -Wrestrict).
std::string ClassKey(const GUID& clsid) {
    std::string key = "CLSID\\";
    key += ztr::GuidToString(clsid);
    return key;
}

std::string KeyLine(const std::string& path) {
    std::string line(1, '[');
    line += path;
    line += ']';
    return line;
}

void ExpectSharedKeys(Expected& expected) {
    expected.Text("Interface\\" + ztr::GuidToString(IID_IZontaraBlock), "", "IZontaraBlock");
    expected.Text("Interface\\" + ztr::GuidToString(IID_IZontaraDatatype), "", "IZontaraDataType");
    expected.Text("Component Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks), "409",
                  "Zontara Blocks");
    expected.Text("Component Categories\\" + ztr::GuidToString(CATID_ZontaraDatatypes), "409",
                  "Zontara DataTypes");
}

void ExpectComponent(Expected& expected, const Component& c, const std::string& path) {
    const std::string key = ClassKey(c.clsid);
    const std::string clsid = ztr::GuidToString(c.clsid);
    const std::string progId = c.ProgID();
    expected.Text(key, "", c.RegistryName());
    expected.Text(key + "\\InprocServer32", "", path);
    expected.Text(key + "\\InprocServer32", "ThreadingModel", "Free");
    expected.Text(key + "\\ProgID", "", progId);
    expected.Text(key + "\\VersionIndependentProgID", "", progId);
    expected.Text(key + "\\Version", "", c.version);
    expected.Text(key + "\\ZtrLibraries", "", c.libraries);
    expected.Text(key + "\\Interface", "", "IUnknown");
    expected.Text(progId, "", c.RegistryName());
    expected.Text(progId + "\\CLSID", "", clsid);
    expected.Text(progId + "\\CurVer", "", progId);
    if (c.isDatatype) {
        expected.Dword(key + "\\linkColorRef", "", c.linkColor);
        expected.Text(key + "\\Interface", ztr::GuidToString(IID_IZontaraDatatype),
                      "IZontaraDatatype");
        for (const auto& [iid, interfaceName] : c.typedInterfaces)
            expected.Text(key + "\\Interface", ztr::GuidToString(iid), interfaceName);
        expected.Key(key + "\\Implemented Categories\\" +
                     ztr::GuidToString(CATID_ZontaraDatatypes));
    } else {
        expected.Text(key + "\\Interface", ztr::GuidToString(IID_IZontaraBlock), "IZontaraBlock");
        expected.Key(key + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks));
    }
}

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ToolRun RunRegsvr(const std::vector<std::string>& arguments) {
    std::string command = Quoted(ZTR_REGSVR_PATH);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += Quoted(argument);
    }
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, read);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

}  // namespace servertest
