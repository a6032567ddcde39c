// Passive blocks that hold or copy values: CSnapshot ("Snapshot") outputs the value captured at
// its last "Load", CCopier ("Copier") copies its input, CQueue ("Queue") delays values by a
// number of passes and CVector ("Vector") keeps an indexed store with separate read and write
// positions.
#pragma once

#include <atomic>
#include <vector>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"

// The most values "Queue" and "Vector" hold: a longer "Length" in a patch is refused, not obeyed.
inline constexpr int kMostBufferedValues = 65536;

// Input 0 "Input" and output 0 "Output" of any datatype, the output in place of the input or not.
constexpr ZtrInputs<1> kValueBufferInputs{{AnyInput("Input")}};
constexpr ZtrOutputs<1> ValueBufferOutputs(int inPlaceIndex) {
    return {{AnyOutput("Output", inPlaceIndex, 0)}};
}

class CSnapshot : public CZtrDeclaredBlock<CSnapshot> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSnapshot>(
            GenericMeta({.clsid = &CLSID_GenericSnapshot,
                         .name = "Snapshot",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<22001>,
                         .description =
                             "Provides as output the value stored in an internal buffer.\nUse the "
                             "\"Load\" command to load the internal buffer with a new value."}),
            kValueBufferInputs, ValueBufferOutputs(0),
            ZtrParams<CSnapshot, 1>{
                {ZtrParamDecl<CSnapshot>(0, "Load", ZTRP_EXPORTED_FLAG | kGenericDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CSnapshot() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    IZontaraDatatype* m_pBuffer = nullptr;
    std::atomic<bool> m_bLoadRequest{false};
};

class CCopier : public CZtrDeclaredBlock<CCopier> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CCopier>(
            GenericMeta({.clsid = &CLSID_GenericCopier,
                         .name = "Copier",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Unsupported.Generic",
                         .icons = ZtrIcons<28014>,
                         .description = "Simply copies its input to its output.\nMainly useful for "
                                        "testing the performance of the CopyFrom method of the "
                                        "datatypes."}),
            kValueBufferInputs, ValueBufferOutputs(-1));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
};

class CQueue : public CZtrDeclaredBlock<CQueue> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CQueue>(
            GenericMeta({.clsid = &CLSID_GenericQueue,
                         .name = "Queue",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<22003>,
                         .description = "Provides a queue of arbitrary length."}),
            kValueBufferInputs, ValueBufferOutputs(0),
            ZtrParams<CQueue, 1>{
                {ZtrParamDecl<CQueue>(0, "Length", ZTRP_INTEGER_PARAM, &CQueue::m_iLength,
                                      ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Min(0)
                     .CountUpTo(kMostBufferedValues)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CQueue() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    void Trim();

    int m_iLength = 0;
    CValueCopyMaker m_maker;
    CValueCopyQueue m_held;  // oldest first
    IZontaraDatatype* m_pSpare = nullptr;
};

class CVector : public CZtrDeclaredBlock<CVector> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CVector>;
        constexpr DWORD kPositionFlags = ZTRP_EXPORTED_FLAG | kGenericDesignRun;
        return ZtrDeclare<CVector>(
            GenericMeta({.clsid = &CLSID_GenericVector,
                         .name = "Vector",
                         .company = "Kelvora",
                         .version = "1.0",
                         .libraries = "Generic",
                         .icons = ZtrIcons<kReadWriteIcon, kReadOnlyIcon, kWriteOnlyIcon>,
                         .description = "Provides a queue of arbitrary length."}),
            kValueBufferInputs, ValueBufferOutputs(-1),
            ZtrParams<CVector, 5>{
                {P(kLength, "Length", ZTRP_INTEGER_PARAM, &CVector::m_iLength,
                   ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Min(1)
                     .CountUpTo(kMostBufferedValues),
                 P(kMode, "Mode", ZTRP_COMBO_PARAM, &CVector::m_iMode, kGenericDesignRun)
                     .Options(ZtrLabels<"Read & write", "Read only", "Write only">),
                 P(kReadPosition, "Read position", ZTRP_INTEGER_PARAM, &CVector::m_iReadPosition,
                   kPositionFlags)
                     .Min(0)
                     .Max(0),
                 P(kWritePosition, "Write position", ZTRP_INTEGER_PARAM, &CVector::m_iWritePosition,
                   kPositionFlags)
                     .Min(0)
                     .Max(0),
                 P(kReadWriteMode, "Read-write mode", ZTRP_COMBO_PARAM, &CVector::m_iReadWriteMode,
                   kGenericDesignRun)
                     .Options(ZtrLabels<"Read first", "Write first">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CVector() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    enum { kLength = 0, kMode = 1, kReadPosition = 2, kWritePosition = 3, kReadWriteMode = 4 };
    // One icon a mode, in the order of "Mode".
    static constexpr DWORD kReadWriteIcon = 28032;
    static constexpr DWORD kReadOnlyIcon = 28030;
    static constexpr DWORD kWriteOnlyIcon = 28031;

    // Creates the slots up to "Length" and empties those beyond; false when a new slot could not
    // be initialised (it stays empty).
    bool SizeSlots();
    void ReleaseSlots();
    // The slot at a position, or NULL for an empty slot or a position outside the vector.
    IZontaraDatatype* Slot(int position) const;
    void Read();
    void Write();

    int m_iLength = 1;
    int m_iMode = 0;  // 0 "Read & write", 1 "Read only", 2 "Write only"
    int m_iReadPosition = 0;
    int m_iWritePosition = 0;
    int m_iReadWriteMode = 0;  // 0 "Read first", 1 "Write first"
    CValueCopyMaker m_maker;
    std::vector<IZontaraDatatype*> m_slots;
};
