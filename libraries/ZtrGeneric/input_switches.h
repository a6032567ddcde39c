// Blocks that choose among several inputs of one datatype, or merge them, into one output:
// CInputSwitch ("InputSwitch"), CInputSwitchNto1 ("4 to 1" ... "2 to 1 Sync") and CPiper
// ("Piper_4_1" ... "Piper_2_1").
//
// The active forms take values on the producers' scheduler threads (input call-backs) and hand
// them to their own scheduler through a queue of private copies, so they also join data flows
// that run on different schedulers.
#pragma once

#include <atomic>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"

// What the three classes share: the choice inputs, the selection queue and its wake event.
class CChoiceBlock : public CZtrBlock {
public:
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

protected:
    explicit CChoiceBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {}

    // The queue is filled on the producers' threads and emptied on the block's own.
    CZtrCriticalSection& QueueLock() { return m_queueLock; }
    CZtrCriticalSection m_queueLock;
    ~CChoiceBlock() override;

    virtual int FirstChoice() const = 0;
    virtual int NumChoices() const = 0;
    // Whether a value arriving on input ID is taken, and whether a value is dropped while the
    // queue already holds one.
    virtual bool TakesInput(int ID) const = 0;
    virtual bool DropsWhileBusy() const = 0;
    // Reports the first mismatch that Check finds at choice input `choice`.
    virtual void ReportClassMismatch(int choice) = 0;
    virtual void ReportInitDataMismatch(int choice) = 0;

    // Declares choice input i with "Input %d" at pin FirstChoice() + i.
    void DeclareChoices();
    // Records the first choice's class and init data; for the active forms, also creates the
    // wake event and registers the call-backs (the failure is reported when bReportFailure).
    HRESULT InitSelection(bool bActive, bool bReportFailure);
    // Compares every choice input after the first with the first one; bOnlyWithInitData skips
    // the inputs that have no init data.
    HRESULT CheckChoices(bool bOnlyWithInitData);
    // A pass of an active form: publishes the oldest queued value.
    HRESULT ExecuteQueued();
    // A passive pass that copies choice input `pin` into output 0.
    HRESULT CopyInputToOutput(int pin);

    CValueCopyMaker m_maker;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);
    void TakeValue(int ID);
    void EmptyQueue();

    CValueCopyQueue m_queue;  // guarded by QueueLock()
    HANDLE m_hWake = nullptr;
    bool m_bActive = false;
};

// The most choices "InputSwitch" makes: a larger "Num inputs" in a patch is refused.
inline constexpr int kMostSwitchInputs = 1024;

class CInputSwitch : public CZtrDeclaredBlock<CInputSwitch, CChoiceBlock> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CInputSwitch>;
        return ZtrDeclare<CInputSwitch>(
            GenericMeta(
                {.clsid = &CLSID_GenericInputSwitch,
                 .name = "InputSwitch",
                 .company = "Kelvora",
                 .version = "3.2",
                 .libraries = "Generic",
                 .icons = ZtrIcons<1016>,
                 .description =
                     "Selects which of the inputs to send to the output. It may work in 3 "
                     "different modes.\n- PassiveMode (sync on first input): the block is passive "
                     "and it syncs on the first input, which is used both as a sync signal and as "
                     "one of the input choices. Thus, all inputs including the first one must be "
                     "of the same type, and each of them is candidate to be sent to the output "
                     "pin.\n- Passive (additional input sync). The block is passive but it has an "
                     "additional input pin (which is the first one) which is used as sync. Thus "
                     "the first input is just used as an input sync signal, but is never sent to "
                     "the output. Thus its type may be different from the other ones (which have "
                     "to be homogenenous). Also note that possible inputs are always numbered from "
                     "0, even if there is an additional input pin before the first choice.\n- "
                     "Active (sync on active pin). The block is active and it uses as sync any of "
                     "the inputs, depending on which is the current active one (i.e., the one "
                     "that is sent to the output)."}),
            ZtrInputs<0>{}, ZtrOutputs<0>{},
            ZtrParams<CInputSwitch, 4>{
                {P(kMode, "Working mode", ZTRP_COMBO_PARAM, &CInputSwitch::m_iMode,
                   ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Passive (sync on first input)",
                                        "Passive (additional sync input)",
                                        "Active (sync on active input)">),
                 P(kNumInputs, "Num inputs", ZTRP_INTEGER_PARAM, &CInputSwitch::m_nInputs,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .CountUpTo(kMostSwitchInputs),
                 P(kActiveInput, "Active input", ZTRP_INTEGER_PARAM, &CInputSwitch::m_iActiveInput,
                   ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Min(0)
                     .Max(1),
                 P(kCanLoseData, "Can lose data", ZTRP_BOOLEAN_PARAM, &CInputSwitch::m_bCanLoseData,
                   kGenericDesignRun | ZTRP_DISABLED_FLAG)}});
    }

    explicit CInputSwitch(const CLSID* pCLSID);

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

protected:
    int FirstChoice() const override { return m_iFirstChoice; }
    int NumChoices() const override { return m_nInputs; }
    bool TakesInput(int ID) const override { return ID == m_iFirstChoice + m_iActiveInput; }
    bool DropsWhileBusy() const override { return m_bCanLoseData; }
    void ReportClassMismatch(int choice) override;
    void ReportInitDataMismatch(int choice) override;

private:
    enum { kMode = 0, kNumInputs = 1, kActiveInput = 2, kCanLoseData = 3 };
    void DeclarePins();
    void DeclareMode();

    int m_iMode = 0;
    int m_iDeclaredMode = 0;  // the mode the pins and the execution kind follow
    int m_nInputs = 2;
    // Read by the call-backs on the producers' threads.
    std::atomic<int> m_iActiveInput{0};
    std::atomic<bool> m_bCanLoseData{false};
    int m_iFirstChoice = 0;
};

// Choice inputs 0 .. N-1 ("Input %d", any datatype, the first one required) and output 0.
template <std::size_t N>
constexpr ZtrInputs<N> ChoiceInputs() {
    constexpr const char* kNames[] = {"Input 0", "Input 1", "Input 2", "Input 3"};
    ZtrInputs<N> inputs{};
    for (std::size_t i = 0; i < N; ++i) {
        inputs[i] = AnyInput(kNames[i], i == 0 ? kRequiredInput : 0);
    }
    return inputs;
}
inline constexpr ZtrOutputs<1> kChoiceOutput{{AnyOutput("Output")}};

// "4 to 1", "3 to 1", "2 to 1" (active, queued) and their "Sync" forms (passive).
class CInputSwitchNto1 : public CZtrDeclaredBlock<CInputSwitchNto1, CChoiceBlock> {
    // Defined before Declare(), whose constant evaluation calls it.
    template <std::size_t N>
    static constexpr ZtrDeclaration<CInputSwitchNto1, N, 1, 2> Selector(const CLSID* clsid,
                                                                        const char* name,
                                                                        bool active,
                                                                        ZtrList<DWORD> icons) {
        using P = ZtrParamDecl<CInputSwitchNto1>;
        return ZtrDeclare<CInputSwitchNto1>(
            GenericMeta({.clsid = clsid,
                         .name = name,
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Unsupported.Generic.InputSwitch",
                         .icons = icons,
                         .description = "Selects which of the inputs to send to the output.",
                         .execution = active ? ZtrExecution::ActiveEvent : ZtrExecution::Passive,
                         .aboutDialog = kSwitchAboutDialog}),
            ChoiceInputs<N>(), kChoiceOutput,
            ZtrParams<CInputSwitchNto1, 2>{
                {P(0, "Sel", ZTRP_INTEGER_PARAM, &CInputSwitchNto1::m_iSel,
                   ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Min(0)
                     .Max(static_cast<double>(N - 1)),
                 P(1, "Can lose data", ZTRP_BOOLEAN_PARAM, &CInputSwitchNto1::m_bCanLoseData,
                   kGenericDesignRun)}});
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            Selector<4>(&CLSID_GenericSwitch4To1, "4 to 1", true, kFourIcons),
            Selector<3>(&CLSID_GenericSwitch3To1, "3 to 1", true, kThreeIcons),
            Selector<2>(&CLSID_GenericSwitch2To1, "2 to 1", true, kTwoIcons),
            Selector<4>(&CLSID_GenericSwitch4To1Sync, "4 to 1 Sync", false, kFourIcons),
            Selector<3>(&CLSID_GenericSwitch3To1Sync, "3 to 1 Sync", false, kThreeIcons),
            Selector<2>(&CLSID_GenericSwitch2To1Sync, "2 to 1 Sync", false, kTwoIcons));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // The face shows the selected input.
    HRESULT OnParamChanged(int ID) {
        if (ID == 0) {
            SetIcon(m_iSel);
        }
        return S_OK;
    }
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

protected:
    int FirstChoice() const override { return 0; }
    // The variants come in the order 4, 3, 2, active first.
    int NumChoices() const override { return 4 - static_cast<int>(Variant() % 3); }
    bool TakesInput(int ID) const override { return ID == m_iSel; }
    bool DropsWhileBusy() const override { return m_bCanLoseData; }
    void ReportClassMismatch(int choice) override;
    void ReportInitDataMismatch(int choice) override;

private:
    static constexpr ZtrList<DWORD> kFourIcons = ZtrIcons<22013, 22014, 22015, 22016>;
    static constexpr ZtrList<DWORD> kThreeIcons = ZtrIcons<1007, 1009, 1010>;
    static constexpr ZtrList<DWORD> kTwoIcons = ZtrIcons<22011, 22012>;

    bool Active() const { return Variant() < 3; }

    std::atomic<int> m_iSel{0};
    std::atomic<bool> m_bCanLoseData{true};
};

// "Piper_4_1", "Piper_3_1", "Piper_2_1": every value of every input goes to the output, queued.
class CPiper : public CZtrDeclaredBlock<CPiper, CChoiceBlock> {
    // Defined before Declare(), whose constant evaluation calls it.
    template <std::size_t N>
    static constexpr ZtrDeclaration<CPiper, N, 1, 0> Piper(const CLSID* clsid, const char* name,
                                                           ZtrList<DWORD> icons) {
        return ZtrDeclare<CPiper>(GenericMeta({.clsid = clsid,
                                               .name = name,
                                               .company = "Kelvora",
                                               .version = "2.2",
                                               .libraries = "Generic.Piper",
                                               .registered = false,
                                               .icons = icons,
                                               .description = "Pipes the inputs.",
                                               .execution = ZtrExecution::ActiveEvent,
                                               .aboutDialog = kSwitchAboutDialog}),
                                  ChoiceInputs<N>(), kChoiceOutput, ZtrParams<CPiper, 0>{});
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(Piper<4>(&CLSID_GenericPiper41, "Piper_4_1", ZtrIcons<28011>),
                                  Piper<3>(&CLSID_GenericPiper31, "Piper_3_1", ZtrIcons<28010>),
                                  Piper<2>(&CLSID_GenericPiper21, "Piper_2_1", ZtrIcons<28008>));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

protected:
    int FirstChoice() const override { return 0; }
    int NumChoices() const override { return 4 - static_cast<int>(Variant()); }
    bool TakesInput(int /*ID*/) const override { return true; }
    bool DropsWhileBusy() const override { return false; }
    void ReportClassMismatch(int choice) override;
    void ReportInitDataMismatch(int choice) override;

private:
};
