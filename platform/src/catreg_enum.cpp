// Enumerators over a list read once from the registry.
#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "catreg_internal.h"

namespace ztr::catreg {

namespace {

template <class Interface, class Item, const IID& kIid>
class ListEnumerator final : public Interface {
public:
    ListEnumerator(std::shared_ptr<const std::vector<Item>> items, std::size_t position)
        : items_(std::move(items)), position_(position) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIid)) {
            *ppv = static_cast<Interface*>(this);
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

    STDMETHODIMP Next(ULONG celt, Item* rgelt, ULONG* pceltFetched) override {
        if (rgelt == nullptr)
            return E_POINTER;
        if (pceltFetched == nullptr && celt != 1)
            return E_INVALIDARG;
        std::size_t count = std::min<std::size_t>(celt, items_->size() - position_);
        std::copy_n(items_->begin() + static_cast<std::ptrdiff_t>(position_), count, rgelt);
        position_ += count;
        if (pceltFetched != nullptr)
            *pceltFetched = static_cast<ULONG>(count);
        return count == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG celt) override {
        std::size_t count = std::min<std::size_t>(celt, items_->size() - position_);
        position_ += count;
        return count == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(Interface** ppenum) override {
        if (ppenum == nullptr)
            return E_POINTER;
        *ppenum = new (std::nothrow) ListEnumerator(items_, position_);
        if (*ppenum == nullptr)
            return E_OUTOFMEMORY;
        (*ppenum)->AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{0};
    std::shared_ptr<const std::vector<Item>> items_;
    std::size_t position_;
};

template <class Enumerator, class Interface, class Item>
HRESULT Make(std::vector<Item> items, Interface** out) {
    if (out == nullptr)
        return E_POINTER;
    auto list = std::make_shared<const std::vector<Item>>(std::move(items));
    *out = new (std::nothrow) Enumerator(std::move(list), 0);
    if (*out == nullptr)
        return E_OUTOFMEMORY;
    (*out)->AddRef();
    return S_OK;
}

using GuidEnumerator = ListEnumerator<IEnumGUID, GUID, IID_IEnumGUID>;
using CategoryInfoEnumerator =
    ListEnumerator<IEnumCATEGORYINFO, CATEGORYINFO, IID_IEnumCATEGORYINFO>;

}  // namespace

HRESULT MakeGuidEnumerator(std::vector<GUID> items, IEnumGUID** out) {
    return Make<GuidEnumerator>(std::move(items), out);
}

HRESULT MakeCategoryInfoEnumerator(std::vector<CATEGORYINFO> items, IEnumCATEGORYINFO** out) {
    return Make<CategoryInfoEnumerator>(std::move(items), out);
}

}  // namespace ztr::catreg
