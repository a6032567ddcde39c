// What the tests know of the test in-process server (test_server.cpp): its class, ProgIDs,
// category and the one interface of its object.
#pragma once

#include <atomic>

#include "platform/unknown.h"

// {6F1C0A52-3D4B-4E8A-9B1E-2C7D5A0E4F11}
inline constexpr CLSID CLSID_TestThing = {
    0x6F1C0A52, 0x3D4B, 0x4E8A, {0x9B, 0x1E, 0x2C, 0x7D, 0x5A, 0x0E, 0x4F, 0x11}};
// {6F1C0A53-3D4B-4E8A-9B1E-2C7D5A0E4F11}
inline constexpr IID IID_ITestThing = {
    0x6F1C0A53, 0x3D4B, 0x4E8A, {0x9B, 0x1E, 0x2C, 0x7D, 0x5A, 0x0E, 0x4F, 0x11}};
// {6F1C0A54-3D4B-4E8A-9B1E-2C7D5A0E4F11}
inline constexpr CATID CATID_TestThings = {
    0x6F1C0A54, 0x3D4B, 0x4E8A, {0x9B, 0x1E, 0x2C, 0x7D, 0x5A, 0x0E, 0x4F, 0x11}};

// A second class of the same server whose DllGetClassObject creates a TestThing through COM
// before answering, as a plug-in that builds on other components does.
// {6F1C0A55-3D4B-4E8A-9B1E-2C7D5A0E4F11}
inline constexpr CLSID CLSID_TestNested = {
    0x6F1C0A55, 0x3D4B, 0x4E8A, {0x9B, 0x1E, 0x2C, 0x7D, 0x5A, 0x0E, 0x4F, 0x11}};

inline constexpr const char* kTestThingProgId = "Ztr.ComTest.Thing.1";
inline constexpr const char* kTestThingVersionIndependentProgId = "Ztr.ComTest.Thing";
inline constexpr const char* kTestThingsDescription = "Zontara Test Things";
// What ITestThing::Answer returns for an object made by the server.
inline constexpr int kServerAnswer = 42;

struct ITestThing : IUnknown {
    STDMETHOD_(int, Answer)() PURE;
};

// A thing that answers `answer`, counting its references and deleting itself at zero: the server's
// objects and the test's own class object make the same kind.
template <int answer>
class CountedThing : public ITestThing {
public:
    CountedThing() = default;
    CountedThing(const CountedThing&) = delete;
    CountedThing& operator=(const CountedThing&) = delete;
    virtual ~CountedThing() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITestThing)) {
            *ppv = static_cast<ITestThing*>(this);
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
    STDMETHODIMP_(int) Answer() override { return answer; }

private:
    std::atomic<ULONG> references_{0};
};
