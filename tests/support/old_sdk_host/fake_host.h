// A small host for blocks of the older SDK generation: a manager and a scheduler that record every
// call (with the cookie it carried) and answer with a result the test chooses, and a number
// datatype for the pins.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "zontara/datatype.h"

namespace oldsdktest {

// Counts its references without ever deleting itself: the objects live on the test's stack.
template <typename Interface>
class FakeComObject : public Interface {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (refuseQuery || !(riid == IID_IUnknown || riid == interfaceId)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }

    explicit FakeComObject(const IID& iid) : interfaceId(iid) {}

    IID interfaceId;
    int refs = 0;
    bool refuseQuery = false;
};

// A number on a pin: keeps the value last set with ConvertFrom, gives it in the cast asked for.
class FakeNumber : public FakeComObject<IZontaraDatatype> {
public:
    FakeNumber();

    STDMETHOD(Init)(void* pInitData) override;
    STDMETHOD(Done)() override;
    STDMETHOD(CopyFrom)(IZontaraDatatype* pDatatype) override;
    STDMETHOD(ConvertTo)(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(ConvertFrom)(ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Serialize)(void* pStream) override;
    STDMETHOD(Unserialize)(DWORD dwSize, void* pStream) override;
    STDMETHOD(GetInfoStr)(unsigned char** ppchInfo) override;
    STDMETHOD(GetInitData)(void** ppInitData) override;
    STDMETHOD(GetInitDataSize)(DWORD* pdwSize) override;
    STDMETHOD(GetSerializedSize)(DWORD* pdwSize) override;

    ZTR_PARAM_VALUE value{};
};

// One recorded call: its name, the cookie it carried and its further arguments as text.
struct Call {
    std::string name;
    DWORD_PTR cookie;
    std::string args;
};

// The shared recording host with the record in this suite's form (calls) and only the base
// interfaces answered, as an engine of the older generation offers them.
class FakeManager : public blockhost::RecordingManager {
public:
    FakeManager();

    std::vector<Call> calls;

protected:
    HRESULT Record(blockhost::HostCall call) override;
};

class FakeScheduler : public blockhost::RecordingScheduler {
public:
    FakeScheduler();

    // The datatype objects of the pins; a pin without one locks to NULL.
    void* InputObject(int ID) override;
    void* OutputObject(int ID) override;

    std::vector<Call> calls;
    std::map<int, FakeNumber*> inputs;
    std::map<int, FakeNumber*> outputs;

protected:
    HRESULT Record(blockhost::HostCall call) override;
};

}  // namespace oldsdktest
