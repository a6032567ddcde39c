// The object both sides of the benchmark make: in the benchmark server library (through COM) and
// directly in the benchmark.
#pragma once

#include <atomic>
#include <new>

#include "platform/unknown.h"

// {3C0D4E2A-7B61-4F0E-8D52-9A1B6C3E7F20}
inline constexpr CLSID CLSID_BenchThing = {
    0x3C0D4E2A, 0x7B61, 0x4F0E, {0x8D, 0x52, 0x9A, 0x1B, 0x6C, 0x3E, 0x7F, 0x20}};
// {3C0D4E2B-7B61-4F0E-8D52-9A1B6C3E7F20}
inline constexpr IID IID_IBenchThing = {
    0x3C0D4E2B, 0x7B61, 0x4F0E, {0x8D, 0x52, 0x9A, 0x1B, 0x6C, 0x3E, 0x7F, 0x20}};

struct IBenchThing : IUnknown {
    STDMETHOD_(int, Value)() PURE;
};

class BenchThing final : public IBenchThing {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBenchThing)) {
            *ppv = static_cast<IBenchThing*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP_(int) Value() override { return 1; }

private:
    std::atomic<ULONG> references_{0};
};

class BenchFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --references_;
        if (left == 0 && deleteAtZero_)
            delete this;
        return left;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* thing = new (std::nothrow) BenchThing;
        if (thing == nullptr)
            return E_OUTOFMEMORY;
        thing->AddRef();
        HRESULT result = thing->QueryInterface(riid, ppv);
        thing->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    explicit BenchFactory(bool deleteAtZero) : deleteAtZero_(deleteAtZero) {}

private:
    std::atomic<ULONG> references_{0};
    bool deleteAtZero_;
};
