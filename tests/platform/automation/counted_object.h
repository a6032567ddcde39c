// A stack-allocated IDispatch whose reference count the tests read, so that copies, clears and
// destroys can be checked to add and release exactly one reference each.
#pragma once

#include "platform/dispatch.h"

namespace automation_test {

template <class Interface>
class Counted : public Interface {
public:
    ULONG refs = 1;
    bool answersDispatch = true;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) ||
            (answersDispatch && IsEqualIID(riid, IID_IDispatch))) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }
};

using CountedObject = Counted<IDispatch>;

}  // namespace automation_test
