#include "datatype_test_support.h"

#include <sys/wait.h>

#include <cstdlib>

#include "platform/registry.h"
#include "zontara/datatypes/le_codec.h"

namespace dttest {

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

bool ReadValue(const std::string& path, const char* name, DWORD* type, std::string* data) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    const LONG result =
        RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    data->assign(buffer, size);
    return true;
}

template <std::size_t N, class Store, class T>
void Append(Bytes& bytes, Store store, T value) {
    BYTE raw[N];
    store(raw, value);
    bytes.insert(bytes.end(), raw, raw + N);
}

}  // namespace

void RegisteredLibraries::SetUp() {
    ASSERT_NE(std::getenv("ZONTARA_REGISTRY"), nullptr)
        << "ZONTARA_REGISTRY must name a registry folder of the test's own (ctest sets it)";
    for (const std::string& path : paths_) {
        const std::string command = Quoted(ZTR_REGSVR_PATH) + " -s " + Quoted(path) + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
}

void RegisteredLibraries::TearDown() {
    CoUninitialize();
}

Bytes SerializedForm(IZontaraDatatype* datatype, BYTE fill) {
    DWORD size = 0;
    EXPECT_EQ(datatype->GetSerializedSize(&size), S_OK);
    Bytes bytes(size + 1, fill);
    EXPECT_EQ(datatype->Serialize(bytes.data()), S_OK);
    EXPECT_EQ(bytes.back(), fill) << "Serialize wrote past its size";
    bytes.pop_back();
    return bytes;
}

HRESULT InitSized(IZontaraDatatype* datatype, const Bytes& initData) {
    Ptr<IZtrDatatypeSizedInit> sized;
    const HRESULT hr = datatype->QueryInterface(IID_IZtrDatatypeSizedInit, sized.out());
    if (FAILED(hr))
        return hr;
    Bytes copy = initData;
    return sized->InitSized(static_cast<DWORD>(copy.size()), copy.empty() ? nullptr : copy.data());
}

Bytes InitDataOf(IZontaraDatatype* datatype) {
    void* data = nullptr;
    DWORD size = 0;
    EXPECT_EQ(datatype->GetInitData(&data), S_OK);
    EXPECT_EQ(datatype->GetInitDataSize(&size), S_OK);
    if (data == nullptr) {
        EXPECT_EQ(size, 0u);
        return {};
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return Bytes(bytes, bytes + size);
}

std::string InfoOf(IZontaraDatatype* datatype) {
    unsigned char* text = nullptr;
    EXPECT_EQ(datatype->GetInfoStr(&text), S_OK);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void AppendU16(Bytes& bytes, WORD value) {
    Append<2>(bytes, ztr::le::StoreU16, value);
}

void AppendU32(Bytes& bytes, DWORD value) {
    Append<4>(bytes, ztr::le::StoreU32, value);
}

void AppendI32(Bytes& bytes, LONG value) {
    Append<4>(bytes, ztr::le::StoreI32, value);
}

void AppendU64(Bytes& bytes, ULONGLONG value) {
    Append<8>(bytes, ztr::le::StoreU64, value);
}

void AppendF32(Bytes& bytes, float value) {
    Append<4>(bytes, ztr::le::StoreF32, value);
}

void AppendF64(Bytes& bytes, double value) {
    Append<8>(bytes, ztr::le::StoreF64, value);
}

void AppendGuid(Bytes& bytes, REFGUID guid) {
    Append<16>(bytes, ztr::le::StoreGuid, guid);
}

HRESULT InvokeByName(IUnknown* object, const char* name, WORD flags,
                     const std::vector<LONG>& arguments, VARIANT* result) {
    Ptr<IDispatch> dispatch;
    HRESULT hr = object->QueryInterface(IID_IDispatch, dispatch.out());
    if (FAILED(hr))
        return hr;
    std::u16string wide(name, name + std::char_traits<char>::length(name));
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    // Arguments travel last first.
    std::vector<VARIANT> args(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        VARIANT& arg = args[arguments.size() - 1 - i];
        VariantInit(&arg);
        arg.vt = VT_I4;
        arg.lVal = arguments[i];
    }
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VariantInit(result);
    return dispatch->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

std::string Text(const std::string& path, const char* name) {
    DWORD type = 0;
    std::string data;
    if (!ReadValue(path, name, &type, &data))
        return "<missing>";
    if (type != REG_SZ || data.empty() || data.back() != '\0')
        return "<not a string>";
    data.pop_back();
    return data;
}

DWORD Dword(const std::string& path, const char* name) {
    DWORD type = 0;
    std::string data;
    if (!ReadValue(path, name, &type, &data) || type != REG_DWORD || data.size() != 4)
        return 0xDEADBEEF;
    return static_cast<DWORD>(static_cast<BYTE>(data[0]) | static_cast<BYTE>(data[1]) << 8 |
                              static_cast<BYTE>(data[2]) << 16 | static_cast<BYTE>(data[3]) << 24);
}

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

DWORD ValueCount(const std::string& path) {
    DWORD count = 0;
    for (;; ++count) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0;
        char name[256];
        DWORD nameSize = sizeof name;
        const LONG result =
            RegEnumValue(key, count, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return count;
    }
}

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + ztr::GuidToString(clsid);
}

}  // namespace dttest
