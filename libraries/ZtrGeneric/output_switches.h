// Passive blocks that route one value: COutputSwitch ("OutputSwitch") and COutputSwitch1toN
// ("1 to 4", "1 to 3", "1 to 2") send the input to one chosen output, CSwitch ("Switch") lets
// values through or holds them back, CInverter ("Inverter") passes two inputs to two outputs
// straight or crossed.
//
// The switches and the gate declare their outputs in place on the input, so publishing the
// chosen output (lock and unlock) hands on the input's own object without a copy, and only the
// blocks downstream of that output run.
#pragma once

#include <atomic>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"

// The most outputs "OutputSwitch" makes: a larger "Num Outputs" in a patch is refused.
inline constexpr int kMostSwitchOutputs = 1024;

// Input 0 "Input" of any datatype, which the switches publish in place.
constexpr ZtrInputDecl kSwitchInput = AnyInput("Input");

class COutputSwitch : public CZtrDeclaredBlock<COutputSwitch> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<COutputSwitch>;
        return ZtrDeclare<COutputSwitch>(
            GenericMeta({.clsid = &CLSID_GenericOutputSwitch,
                         .name = "OutputSwitch",
                         .company = "Kelvora",
                         .version = "3.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<28049>,
                         .description = "Sends the input to the specified output."}),
            ZtrInputs<1>{{kSwitchInput}}, ZtrOutputs<0>{},
            ZtrParams<COutputSwitch, 2>{
                {P(kNumOutputs, "Num Outputs", ZTRP_INTEGER_PARAM, &COutputSwitch::m_nOutputs,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .CountUpTo(kMostSwitchOutputs),
                 P(kActiveOutput, "Active output", ZTRP_INTEGER_PARAM,
                   &COutputSwitch::m_iActiveOutput, ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Min(0)
                     .Max(0)}});
    }

    explicit COutputSwitch(const CLSID* pCLSID);

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    enum { kNumOutputs = 0, kActiveOutput = 1 };
    void DeclareOutputs();

    int m_nOutputs = 2;
    std::atomic<int> m_iActiveOutput{0};
};

// "1 to 4", "1 to 3" and "1 to 2": one output per selector value, each in place on the input.
class COutputSwitch1toN : public CZtrDeclaredBlock<COutputSwitch1toN> {
    // Defined before Declare(), whose constant evaluation calls it.
    template <std::size_t N>
    static constexpr ZtrDeclaration<COutputSwitch1toN, 1, N, 1> Selector(const CLSID* clsid,
                                                                         const char* name,
                                                                         ZtrList<DWORD> icons) {
        constexpr const char* kNames[] = {"Output 0", "Output 1", "Output 2", "Output 3"};
        ZtrOutputs<N> outputs{};
        for (std::size_t i = 0; i < N; ++i) {
            outputs[i] = AnyOutput(kNames[i], 0, 0);
        }
        return ZtrDeclare<COutputSwitch1toN>(
            GenericMeta({.clsid = clsid,
                         .name = name,
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Unsupported.Generic.OutputSwitch",
                         .icons = icons,
                         .description = "Sends the input to the specified output.",
                         .aboutDialog = kSwitchAboutDialog}),
            ZtrInputs<1>{{kSwitchInput}}, outputs,
            ZtrParams<COutputSwitch1toN, 1>{
                {ZtrParamDecl<COutputSwitch1toN>(0, "Selector", ZTRP_INTEGER_PARAM,
                                                 &COutputSwitch1toN::m_iSelector,
                                                 ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Min(0)
                     .Max(static_cast<double>(N - 1))}});
    }

public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            Selector<4>(&CLSID_GenericSwitch1To4, "1 to 4", ZtrIcons<22020, 22019, 22018, 22017>),
            Selector<3>(&CLSID_GenericSwitch1To3, "1 to 3", ZtrIcons<28015, 28016, 28017>),
            Selector<2>(&CLSID_GenericSwitch1To2, "1 to 2", ZtrIcons<22022, 22021>));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // The face shows the selected output.
    HRESULT OnParamChanged(int /*ID*/) {
        SetIcon(m_iSelector);
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    std::atomic<int> m_iSelector{0};
};

class CSwitch : public CZtrDeclaredBlock<CSwitch> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CSwitch>;
        return ZtrDeclare<CSwitch>(
            GenericMeta(
                {.clsid = &CLSID_GenericSwitch,
                 .name = "Switch",
                 .company = "Kelvora",
                 .version = "2.2",
                 .libraries = "Generic",
                 .icons = ZtrIcons<22007, 22006, 28013, 28012>,
                 .description =
                     "Enables or disables the flow of data through a channel.\nWhen working in "
                     "'Switch' mode the block keeps the current status (enabled or diabled "
                     "channel) unitl a new 'Switch' command is received.\nWhen working in "
                     "'Trigger' mode the channel is automatically disabled once a data is passed "
                     "through. Use the 'Trigger' command to enable it again for another data "
                     "instance."}),
            ZtrInputs<1>{{kSwitchInput}}, ZtrOutputs<1>{{AnyOutput("Output", 0, 0)}},
            ZtrParams<CSwitch, 3>{
                {P(kToggle, "Switch", ZTRP_EXPORTED_FLAG | kGenericDesignRun),
                 P(kMode, "Mode", ZTRP_COMBO_PARAM, &CSwitch::m_iMode, kGenericDesignRun)
                     .Options(ZtrLabels<"Switch", "Trigger">),
                 P(kOnOff, "On/Off", ZTRP_BOOLEAN_PARAM, &CSwitch::m_bOpen,
                   ZTRP_EXPORTED_FLAG | kGenericDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

private:
    enum { kToggle = 0, kMode = 1, kOnOff = 2 };
    void ShowState();

    std::atomic<int> m_iMode{0};  // 0 "Switch", 1 "Trigger"
    std::atomic<bool> m_bOpen{true};
};

class CInverter : public CZtrDeclaredBlock<CInverter> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CInverter>(
            GenericMeta(
                {.clsid = &CLSID_GenericInverter,
                 .name = "Inverter",
                 .company = "QARN_KELVORA",
                 .version = "2.2",
                 .libraries = "Generic",
                 .icons = ZtrIcons<1004, 1005>,
                 .description =
                     "Copies the inputs to the outputs, enabling one to swap the two values. The "
                     "two inputs must be of the same type, and identically initialized.\nIf "
                     "parameter 'Invert' is true then the values are swapped, that is, input 0 is "
                     "sent to output 1 and input 1 is sent to output 0. Otherwise, the inputs are "
                     "copied to the corresponding outputs."}),
            ZtrInputs<2>{{AnyInput("INPUT_A"), AnyInput("INPUT_B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<2>{{AnyOutput("OUTPUT_A"), AnyOutput("OUTPUT_B")}},
            ZtrParams<CInverter, 1>{
                {ZtrParamDecl<CInverter>(0, "Invert", ZTRP_BOOLEAN_PARAM, &CInverter::m_bInvert,
                                         ZTRP_EXPORTED_FLAG | kGenericDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    std::atomic<bool> m_bInvert{true};
};
