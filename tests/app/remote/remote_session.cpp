#include "remote_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/bstr.h"

namespace remotetest {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

PrivateBus::PrivateBus(bool bMakeSessionBus) {
    int status = 0;
    const std::string output =
        RunCommand("dbus-daemon --session --fork --print-address=1 --print-pid=1", &status);
    std::istringstream lines(output);
    std::string pid;
    std::getline(lines, m_address);
    std::getline(lines, pid);
    if (status != 0 || m_address.empty() || pid.empty()) {
        m_address.clear();
        return;
    }
    m_pid = static_cast<pid_t>(std::stol(pid));
    if (bMakeSessionBus)
        setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

PrivateBus::~PrivateBus() {
    if (m_pid > 0)
        kill(m_pid, SIGTERM);
}

std::string RunCommand(const std::string& command, int* pStatus) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (pStatus != nullptr)
            *pStatus = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);
    if (pStatus != nullptr)
        *pStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

bool RegisterLibraries(const std::string& strRegistry, std::string* pError) {
    const std::string strEnvironment =
        strRegistry.empty() ? std::string() : "ZONTARA_REGISTRY=" + Quoted(strRegistry) + " ";
    for (const char* library :
         {ZTR_GENERIC_LIBRARY_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH}) {
        int status = 0;
        const std::string output = RunCommand(
            strEnvironment + ZTR_REGSVR_PATH + " -s " + Quoted(library) + " 2>&1", &status);
        if (status != 0) {
            *pError = "ztr-regsvr " + std::string(library) + ": " + output;
            return false;
        }
    }
    return true;
}

bool RegisterServer(std::string* pError) {
    if (!RegisterLibraries("", pError))
        return false;
    int status = 0;
    const std::string output = RunCommand(Quoted(ProgramPath()) + " -RegServer 2>&1", &status);
    if (status != 0) {
        *pError = "zontara -RegServer: " + output;
        return false;
    }
    return true;
}

std::vector<std::string> ServerNames(const std::string& address) {
    const std::string output = RunCommand(
        "DBUS_SESSION_BUS_ADDRESS=" + Quoted(address) +
        " gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus"
        " --method org.freedesktop.DBus.ListNames 2>&1");
    std::vector<std::string> names;
    const std::string prefix = "'Zontara.RemoteSystem";
    for (std::size_t at = output.find(prefix); at != std::string::npos;
         at = output.find(prefix, at + 1)) {
        const std::size_t end = output.find('\'', at + 1);
        names.push_back(output.substr(at + 1, end - at - 1));
    }
    return names;
}

bool WaitUntilServerGone(const std::string& address) {
    for (int i = 0; i < 300; ++i) {
        if (ServerNames(address).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

namespace {

bool IsWithin(const std::filesystem::path& link, const std::string& folder) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(link, error).string();
    return !error && target.compare(0, folder.size(), folder) == 0 &&
           (target.size() == folder.size() || target[folder.size()] == '/');
}

bool AnyProcessUses(const std::string& folder) {
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        if (IsWithin(process.path() / "cwd", folder))
            return true;
        std::error_code fdError;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fdError))
            if (IsWithin(fd.path(), folder))
                return true;
    }
    return false;
}

}  // namespace

bool WaitUntilNoProcessUses(const std::string& folder) {
    for (int i = 0; i < 300; ++i) {
        if (!AnyProcessUses(folder))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string ProgramPath() {
    return ZTR_ZONTARA_PATH;
}

std::string ExamplePath(const std::string& name) {
    return std::string(ZTR_EXAMPLES_DIR) + "/" + name;
}

// ---- Calls by name ------------------------------------------------------------------------------

Value::Value(const char* text) : Value() {
    v.vt = VT_BSTR;
    v.bstrVal = ztr::BstrFromUtf8(text);
}

std::string Value::Text() const {
    return v.vt == VT_BSTR ? ztr::Utf8FromBstr(v.bstrVal) : std::string();
}

Value Call(IDispatch* pObject, const char* name, WORD flags, const std::vector<Value>& args,
           HRESULT* pHr) {
    Value result;
    BSTR member = ztr::BstrFromUtf8(name);
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = pObject->GetIDsOfNames(IID_NULL, &member, 1, 0, &id);
    SysFreeString(member);
    if (SUCCEEDED(hr)) {
        std::vector<VARIANT> reversed;
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            reversed.push_back(it->v);
        DISPID named = DISPID_PROPERTYPUT;
        const bool bPut = flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS params{reversed.data(), bPut ? &named : nullptr,
                          static_cast<UINT>(reversed.size()), bPut ? 1u : 0u};
        EXCEPINFO exception{};
        hr = pObject->Invoke(id, IID_NULL, 0, flags, &params, &result.v, &exception, nullptr);
        if (hr == DISP_E_EXCEPTION)
            hr = exception.scode;
    }
    if (pHr != nullptr)
        *pHr = hr;
    return result;
}

IDispatch* Object(IDispatch* pObject, const char* name, const std::vector<Value>& args) {
    HRESULT hr = S_OK;
    Value result = Call(pObject, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &hr);
    if (FAILED(hr) || result.v.vt != VT_DISPATCH)
        return nullptr;
    IDispatch* pResult = result.v.pdispVal;
    pResult->AddRef();
    return pResult;
}

HRESULT Method(IDispatch* pObject, const char* name, const std::vector<Value>& args) {
    HRESULT hr = S_OK;
    Call(pObject, name, DISPATCH_METHOD, args, &hr);
    return hr;
}

HRESULT Put(IDispatch* pObject, const char* name, const Value& value) {
    HRESULT hr = S_OK;
    Call(pObject, name, DISPATCH_PROPERTYPUT, {value}, &hr);
    return hr;
}

LONG GetInt(IDispatch* pObject, const char* name) {
    HRESULT hr = S_OK;
    const Value result = Call(pObject, name, DISPATCH_PROPERTYGET, {}, &hr);
    return SUCCEEDED(hr) && result.v.vt == VT_I4 ? result.v.lVal : -1;
}

std::string GetText(IDispatch* pObject, const char* name) {
    HRESULT hr = S_OK;
    return Call(pObject, name, DISPATCH_PROPERTYGET, {}, &hr).Text();
}

IDispatch* BlockNamed(IDispatch* pBlocks, const std::string& name) {
    const LONG count = GetInt(pBlocks, "Count");
    for (LONG i = 0; i < count; ++i) {
        IDispatch* pBlock = Object(pBlocks, "Item", {Value(i)});
        if (pBlock != nullptr && GetText(pBlock, "Name") == name)
            return pBlock;
        if (pBlock != nullptr)
            pBlock->Release();
    }
    return nullptr;
}

}  // namespace remotetest
