// Reference counting and QueryInterface for a heap object with one interface: IUnknown and the
// interfaces the derived class names in Answers all give the object itself, through Base. The
// object deletes itself at the last Release.
#pragma once

#include <atomic>

#include "platform/unknown.h"

namespace ztr {

template <class Base>
class ComObject : public Base {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || Answers(riid)) {
            *ppv = static_cast<Base*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG nLeft = --m_nRefs;
        if (nLeft == 0)
            delete this;
        return nLeft;
    }

protected:
    virtual ~ComObject() = default;
    // The interfaces besides IUnknown that this object answers.
    virtual bool Answers(REFIID riid) const = 0;

private:
    std::atomic<ULONG> m_nRefs{1};
};

}  // namespace ztr
