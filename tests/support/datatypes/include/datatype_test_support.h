// Helpers of the datatype tests: the libraries registered once per test program, objects made
// through COM, the bytes a datatype hands out, and late-bound property reads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/com.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatypes/sized_init.h"

namespace dttest {

using Bytes = std::vector<BYTE>;

// Registers the given built libraries with ztr-regsvr into the test's registry and initialises
// COM, once for the whole test program. Add it from a test source with
//   ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries({PATH, ...}));
class RegisteredLibraries : public ::testing::Environment {
public:
    explicit RegisteredLibraries(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<std::string> paths_;
};

// An interface pointer that releases itself.
template <class I>
class Ptr {
public:
    Ptr() = default;
    explicit Ptr(I* p) : p_(p) {}
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    Ptr(Ptr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ~Ptr() { reset(); }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    // The address to receive an interface: I** or void** (QueryInterface style), or explicitly
    // the address of a base interface pointer (static_cast<IBase**>(p.out())).
    struct OutParam {
        I** p;
        operator I**() const { return p; }
        operator void**() const { return reinterpret_cast<void**>(p); }
        template <class T>
        explicit operator T**() const {
            return reinterpret_cast<T**>(p);
        }
    };
    OutParam out() {
        reset();
        return OutParam{&p_};
    }
    void reset() {
        if (p_ != nullptr)
            p_->Release();
        p_ = nullptr;
    }
    explicit operator bool() const { return p_ != nullptr; }

private:
    I* p_ = nullptr;
};

// CoCreateInstance of the class for interface I (riid); fails the test when it cannot.
template <class I>
Ptr<I> Create(REFCLSID clsid, REFIID riid) {
    Ptr<I> p;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, p.out()), S_OK);
    return p;
}

template <class I>
Ptr<I> Query(IUnknown* object, REFIID riid) {
    Ptr<I> p;
    EXPECT_EQ(object->QueryInterface(riid, p.out()), S_OK);
    return p;
}

// The serialised form, through GetSerializedSize and Serialize (a guard byte proves that
// Serialize wrote no further than its size); `fill` is what the buffer holds beforehand.
Bytes SerializedForm(IZontaraDatatype* datatype, BYTE fill = 0xEE);
// Init through the base's sized init, from a heap copy of exactly that size (so that a read past
// it is caught).
HRESULT InitSized(IZontaraDatatype* datatype, const Bytes& initData);
// The init data the object hands out (empty for NULL).
Bytes InitDataOf(IZontaraDatatype* datatype);
std::string InfoOf(IZontaraDatatype* datatype);
Bytes BytesOf(const std::string& text);

// Little-endian pieces for building expected bytes.
void AppendU16(Bytes& bytes, WORD value);
void AppendU32(Bytes& bytes, DWORD value);
void AppendI32(Bytes& bytes, LONG value);
void AppendU64(Bytes& bytes, ULONGLONG value);
void AppendF32(Bytes& bytes, float value);
void AppendF64(Bytes& bytes, double value);
void AppendGuid(Bytes& bytes, REFGUID guid);

// IDispatch::Invoke by name with the given flags and LONG arguments in call order.
HRESULT InvokeByName(IUnknown* object, const char* name, WORD flags,
                     const std::vector<LONG>& arguments, VARIANT* result);
inline HRESULT InvokeByName(IUnknown* object, const char* name, WORD flags, VARIANT* result) {
    return InvokeByName(object, name, flags, {}, result);
}
inline HRESULT GetProperty(IUnknown* object, const char* name, const std::vector<LONG>& arguments,
                           VARIANT* result) {
    return InvokeByName(object, name, DISPATCH_PROPERTYGET, arguments, result);
}

// Reading what a registration wrote under HKEY_CLASSES_ROOT\path. Text: the default (or named)
// REG_SZ value, "<missing>" when absent, "<not a string>" when of another type. Dword: the
// REG_DWORD value, 0xDEADBEEF when absent. ValueCount: the number of values of the key (0 when
// absent).
std::string Text(const std::string& path, const char* name = nullptr);
DWORD Dword(const std::string& path, const char* name = nullptr);
bool KeyExists(const std::string& path);
DWORD ValueCount(const std::string& path);
// "CLSID\{...}", the class key of a class id.
std::string ClassKey(REFCLSID clsid);

}  // namespace dttest
