// Helpers of the COM server tests: a clean HKEY_CLASSES_ROOT, a listing of everything under it,
// the expected listing of a registered component, and the registration tool.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

namespace servertest {

// Initialises COM on the calling thread for the scope.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// Deletes every key under HKEY_CLASSES_ROOT (in both hives). Refuses (false) unless
// ZONTARA_REGISTRY names the test's own registry folder, so that a test run by hand never empties
// the user's registry.
bool ClearClassesRoot();
inline constexpr const char kNeedsTestRegistry[] =
    "ZONTARA_REGISTRY must name a registry folder of the test's own (ctest sets it)";

// One line per key ("[path]") and per value ("[path] name = REG_SZ \"text\"", name "@" for the
// default value, "REG_DWORD 0x%08X" for numbers), sorted. A string whose stored size is not its
// length plus the terminating zero shows as "REG_SZ(size N)".
using Listing = std::set<std::string>;
Listing ListClassesRoot();

// The expected listing, built key by key (each key brings its parents).
class Expected {
public:
    void Key(const std::string& path);
    void Text(const std::string& path, const std::string& name, const std::string& text);
    void Dword(const std::string& path, const std::string& name, DWORD value);
    const Listing& Lines() const { return lines_; }

private:
    Listing lines_;
};

// What one component record says.
struct Component {
    GUID clsid;
    std::string name;  // the component's name (third part of the ProgID)
    std::string company;
    std::string libName;
    std::string version;
    std::string libraries;
    bool isDatatype = false;
    DWORD linkColor = 0;
    std::vector<std::pair<GUID, std::string>> typedInterfaces = {};

    std::string RegistryName() const;
    std::string ProgID() const;
};

// The keys every registration writes whatever the component: the two Interface keys and the two
// component categories.
void ExpectSharedKeys(Expected& expected);
// The class key and ProgID key of one component, registered from the library at path (without
// common tasks: the caller adds those).
void ExpectComponent(Expected& expected, const Component& component, const std::string& path);

std::string ClassKey(const GUID& clsid);
// The listing's line of the key: its path in brackets.
std::string KeyLine(const std::string& path);

struct ToolRun {
    int status = -1;
    std::string output;
};
// Runs the built ztr-regsvr with the arguments (it inherits ZONTARA_REGISTRY).
ToolRun RunRegsvr(const std::vector<std::string>& arguments);

// The canonical path of a file.
std::string RealPath(const std::string& path);

}  // namespace servertest
