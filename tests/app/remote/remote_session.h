// What the remote-control tests and the benchmark share: a private session bus, the generic
// blocks and the program's server keys registered in the run's registry, and calls through
// IDispatch by member name.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "platform/variant.h"

namespace remotetest {

// A dbus-daemon of the run's own; DBUS_SESSION_BUS_ADDRESS points at the first one made in the
// process, so that no test reaches the user's bus.
class PrivateBus {
public:
    explicit PrivateBus(bool bMakeSessionBus = true);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool IsRunning() const { return m_pid > 0 && !m_address.empty(); }
    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

// Registers the generic block library with its datatypes (the blocks of hello.ztr) into the
// registry folder, or this process's registry when it is empty; false with the reason when one
// failed.
bool RegisterLibraries(const std::string& strRegistry, std::string* pError);
// Registers those libraries and runs the program with -RegServer. false with the reason when a
// step failed.
bool RegisterServer(std::string* pError);

// A shell command's standard output; *pStatus gets its exit status.
std::string RunCommand(const std::string& command, int* pStatus = nullptr);
// The text as one word of a shell command.
std::string Quoted(const std::string& text);

// The names on a bus that start with "Zontara.RemoteSystem".
std::vector<std::string> ServerNames(const std::string& address);
// Waits until no server name is left on the bus; false after 30 s.
bool WaitUntilServerGone(const std::string& address);
// Waits until no process has the folder (or a file in it) open or as its working folder: a
// server gives up its bus name before it closes its registry. false after 30 s.
bool WaitUntilNoProcessUses(const std::string& folder);

// The program and the example patches.
std::string ProgramPath();
std::string ExamplePath(const std::string& name);

// ---- Calls by name ------------------------------------------------------------------------------

// A VARIANT that frees itself.
struct Value {
    VARIANT v;
    Value() { VariantInit(&v); }
    explicit Value(LONG n) : Value() { v.vt = VT_I4, v.lVal = n; }
    explicit Value(const char* text);
    Value(const Value& other) : Value() { VariantCopy(&v, &other.v); }
    Value& operator=(const Value&) = delete;
    ~Value() { VariantClear(&v); }
    LONG Int() const { return v.lVal; }
    std::string Text() const;
};

// The member's result; the failure's HRESULT (from the exception record) in *pHr.
Value Call(IDispatch* pObject, const char* name, WORD flags, const std::vector<Value>& args,
           HRESULT* pHr);
// A getter or method whose result is an object (with a reference for the caller); nullptr on
// failure.
IDispatch* Object(IDispatch* pObject, const char* name, const std::vector<Value>& args = {});
HRESULT Method(IDispatch* pObject, const char* name, const std::vector<Value>& args = {});
HRESULT Put(IDispatch* pObject, const char* name, const Value& value);
LONG GetInt(IDispatch* pObject, const char* name);
std::string GetText(IDispatch* pObject, const char* name);

// The block of an open patch with the instance name; nullptr when there is none.
IDispatch* BlockNamed(IDispatch* pBlocks, const std::string& name);

}  // namespace remotetest
